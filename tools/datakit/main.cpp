// datakit: writes the generated stand-in data set.
//
//   datakit write DIR    creates DIR and writes every data file into it
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datakit/data_set.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
    std::string error;
    if (!datakit::WriteDataSet(argv[2], &error)) {
      std::fprintf(stderr, "datakit: %s\n", error.c_str());
      return 1;
    }
    std::printf("datakit: wrote the data set into %s\n", argv[2]);
    return 0;
  }
  std::fprintf(stderr, "usage: datakit write DIR\n");
  return 2;
}
