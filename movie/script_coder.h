// The script coder: a static Huffman code over bytes in the library's own
// bit format (code table, 32-bit total of data bits, data, fill bits).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Opens a file for reading in binary; a file that does not exist is first
// created empty. Null when it cannot be opened.
std::FILE* OpenOrCreateForReading(const char* path);

class ScriptCoder {
public:
    // 1 done, 0 failed. A null or empty destination derives the name from the
    // source: the path up to the first "." of its file name plus ".QTS"
    // (Encode) or ".BAK" (Decode); a file name without "." gives 0 and touches
    // no file. An output that is the source itself is refused.
    static int Encode(const char* source, const char* destination);
    static int Decode(const char* source, const char* destination);

    // The output name for a source and destination; false when not derivable.
    static bool OutputName(const char* source, const char* destination, const char* extension, std::string* out);

private:
    struct CountNode {
        uint32_t count = 0;
        uint16_t value = 256;  // 256: an inner node
        CountNode* first = nullptr;
        CountNode* second = nullptr;
        CountNode* next = nullptr;
    };

    struct TreeNode;
    struct LookupEntry {
        TreeNode* node = nullptr;  // where the 4 bits end; null: the entry is empty
        uint8_t outputs[4] = {};
        uint8_t positions[5] = {};  // bit (1-4) that completed each output, ended by 0
    };

    struct TreeNode {
        uint16_t value = 256;  // 256 while unassigned
        LookupEntry entries[16];
        TreeNode* first = nullptr;
        TreeNode* second = nullptr;
    };

    class BitWriter;

    // Encoding.
    int RunEncode(const char* source, const char* destination);
    void BuildCodes();
    void WalkCodes(const CountNode* node, uint32_t code, int depth);
    CountNode* NewCountNode();

    // Decoding.
    int RunDecode(const char* source, const char* destination);
    TreeNode* NewTreeNode();
    void BuildLookup();
    void FeedByte(uint8_t byte, std::vector<uint8_t>* out);
    void FeedBit(int bit, std::vector<uint8_t>* out);

    std::string outputName_;

    // Encoding state.
    std::vector<std::unique_ptr<CountNode>> countNodes_;
    CountNode* list_ = nullptr;
    CountNode* leaves_[256] = {};
    uint32_t codes_[256] = {};
    uint8_t lengths_[256] = {};

    // Decoding state.
    enum class State { Present, Length, Code, Total, Data, Nibbles };
    std::vector<std::unique_ptr<TreeNode>> treeNodes_;
    TreeNode* root_ = nullptr;
    TreeNode* current_ = nullptr;
    State state_ = State::Present;
    int value_ = 0;       // byte value whose table entry is being read
    int bitsLeft_ = 0;    // bits still to read in the length, code or total field
    uint32_t field_ = 0;  // the field collected so far
    int fieldBit_ = 0;
    int32_t remaining_ = 100000;
    bool error_ = false;
};
