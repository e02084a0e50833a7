// The names files' reader: the input is the three files (word_lists.txt,
// places.txt, cast.txt) one after the other, parted by zero bytes. Names that
// read are composed as the generator composes them.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/datakit/content_file.h"
#include "tools/datakit/world_gen.h"
#include "tools/datakit/world_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view files[3];
    for (std::string_view& file : files) {
        const size_t end = bytes.find('\0');
        file = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    datakit::WorldNames names;
    std::vector<datakit::ContentError> errors;
    if (!datakit::ParseWorldNames(files, &names, &errors)) {
        fuzz::Check(!errors.empty(), "a refusal without an error");
        for (const datakit::ContentError& e : errors)
            fuzz::Check(!datakit::FormatContentError(e).empty(), "an error without words");
        return 0;
    }
    fuzz::Check(names.places.size() >= datakit::kWorldHoldings, "fewer place names than holdings");
    for (uint32_t h = 0; h < datakit::kWorldHoldings; ++h)
        fuzz::Check(!datakit::HoldingNameOf(names, h).empty(), "a holding without a name");
    return 0;
}
