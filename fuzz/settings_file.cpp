// The settings file reader and writer on an arbitrary file.
#include "fuzz/fuzz_support.h"
#include "shell/main_window.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("R8SYS.DAT", data, size)) return 0;
    int flag = ReadFullScreenFlag();
    // A file of fewer than two bytes has no byte 1, so the flag must then read as 0. Otherwise the
    // byte comes back unchanged and unsigned: 0x80 must read as 128.
    fuzz::Check(flag == (size >= 2 ? data[1] : 0), "the flag is not byte 1 of the file");
    WriteFullScreenFlag(1);
    fuzz::Check(ReadFullScreenFlag() == 1, "the written flag does not read back");
    const std::vector<uint8_t> after = fuzz::ReadFile("R8SYS.DAT");
    // Writing the flag pads an empty or one-byte file to exactly two bytes.
    fuzz::Check(after.size() == (size < 2 ? 2 : size), "the rewrite changed the file's length");
    fuzz::Check(after[0] == (size >= 1 ? data[0] : 0), "the rewrite changed byte 0");
    for (size_t i = 2; i < size; ++i) fuzz::Check(after[i] == data[i], "the rewrite changed a later byte");
    return 0;
}
