// The script coder's decoder on an arbitrary coded file. What decodes must
// also survive a second round: coding the result and decoding it again
// gives the same bytes.
#include "movie/script_coder.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("INPUT.QTS", data, size)) return 0;
    if (ScriptCoder::Decode("INPUT.QTS", "INPUT.BAK") != 1) {
        fuzz::Check(fuzz::ReadFile("INPUT.BAK").empty(), "a failed decode left its output");
        return 0;
    }
    const std::vector<uint8_t> plain = fuzz::ReadFile("INPUT.BAK");
    fuzz::Check(ScriptCoder::Encode("INPUT.BAK", "AGAIN.QTS") == 1, "the decoded text does not code");
    fuzz::Check(ScriptCoder::Decode("AGAIN.QTS", "AGAIN.BAK") == 1, "the coded text does not decode");
    fuzz::Check(fuzz::ReadFile("AGAIN.BAK") == plain, "a round trip changed the text");
    std::remove("INPUT.BAK");
    return 0;
}
