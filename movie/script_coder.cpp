/*
 * Packs a file with a Huffman code built from its own byte counts, and expands such a file again.
 * Encoding reads the source twice: once to count bytes, from which the codes are built, and once
 * to write the code table, the number of data bits and the data. Decoding feeds each byte to a
 * state machine that rebuilds the tree from the table, then goes from single bits to lookups of
 * four bits. Both directions take the low bit of a byte first. The working state is not reset, so
 * a coder object serves one run.
 */
#include "movie/script_coder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kBlock = 512;

// Emptying an output that is the source itself would lose the source.
bool SameFile(const char* a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Device and inode numbers match even when the two paths are spelled differently or are links
    // to one file. An output that does not exist yet fails stat and so counts as different.
    return stat(a, &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Closes an output; false when any write to it failed (a full disk), which
// would leave a file cut short.
bool CloseWritten(std::FILE* out) {
    // The error flag has to be read first, because fclose ends the stream. fclose can fail as
    // well, when the last buffered bytes cannot be written.
    const bool failed = std::ferror(out) != 0;
    return std::fclose(out) == 0 && !failed;
}

}  // namespace

std::FILE* OpenOrCreateForReading(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    // Only a missing file is created; one that exists but cannot be opened is left as it is and
    // gives null.
    if (!file && errno == ENOENT) {
        if (std::FILE* created = std::fopen(path, "wb")) std::fclose(created);
        file = std::fopen(path, "rb");
    }
    // A folder opens for reading here but is no file to read.
    struct stat info {};
    if (file && (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Bits into the output block, least significant bit of a byte first, with
// room for one code beyond the 512 bytes.
class ScriptCoder::BitWriter {
public:
    explicit BitWriter(std::FILE* file) : file_(file) {}

    void Write(uint32_t bits, int count) {
        if (count <= 0 || count > 32) return;
        // The block is flushed before a write, so a write starts in byte 511 at the latest and its
        // 32 bits end within byte 515, inside the 8 spare bytes. With bytePos_ 514 and bitPos_ 3,
        // three bytes move to the front: two full ones and the partial one. The rest must be
        // cleared because the loop below only ORs bits in.
        if (bytePos_ >= kBlock) {
            std::fwrite(block_, 1, kBlock, file_);
            size_t carry = bytePos_ - kBlock + (bitPos_ ? 1 : 0);
            std::memmove(block_, block_ + kBlock, carry);
            std::memset(block_ + carry, 0, sizeof block_ - carry);
            bytePos_ -= kBlock;
        }
        for (int i = 0; i < count; ++i) {
            block_[bytePos_] |= uint8_t(((bits >> i) & 1u) << bitPos_);
            if (++bitPos_ == 8) {
                bitPos_ = 0;
                ++bytePos_;
            }
        }
    }

    // Must be called once after the last Write, or the end of the data stays in the block. A
    // partly filled last byte goes out whole, with its unused high bits still 0 as fill.
    void Finish() {
        size_t bytes = bytePos_ + (bitPos_ ? 1 : 0);
        if (bytes) std::fwrite(block_, 1, bytes, file_);
    }

private:
    std::FILE* file_;
    uint8_t block_[kBlock + 8] = {};
    size_t bytePos_ = 0;
    int bitPos_ = 0;
};

bool ScriptCoder::OutputName(const char* source, const char* destination, const char* extension, std::string* out) {
    if (destination && *destination) {
        *out = destination;
        return true;
    }
    if (!source) return false;
    // The dot rule applies to the file's own name, never to a folder's; the
    // game writes its paths with backslashes, as in .\MOVIE01.QTS.
    const char* name = source;
    for (const char* c = source; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    // Searching from the file's own name matters for .\MOVIE01.QTS: with ".BAK" it gives
    // .\MOVIE01.BAK, while a search of the whole path would stop at the leading dot and give just
    // ".BAK". With several dots the first one counts, so a.b.txt becomes a.BAK.
    const char* dot = std::strchr(name, '.');
    if (!dot) return false;
    out->assign(source, size_t(dot - source));
    out->append(extension);
    return true;
}

int ScriptCoder::Encode(const char* source, const char* destination) {
    ScriptCoder coder;
    return coder.RunEncode(source, destination);
}

int ScriptCoder::Decode(const char* source, const char* destination) {
    ScriptCoder coder;
    return coder.RunDecode(source, destination);
}

// The vector owns the nodes and the raw pointers elsewhere only borrow them. Each node has its own
// allocation, so those pointers stay valid when the vector grows.
ScriptCoder::CountNode* ScriptCoder::NewCountNode() {
    countNodes_.push_back(std::make_unique<CountNode>());
    return countNodes_.back().get();
}

int ScriptCoder::RunEncode(const char* source, const char* destination) {
    if (!source || !OutputName(source, destination, ".QTS", &outputName_)) return 0;

    // Counting pass.
    std::FILE* in = OpenOrCreateForReading(source);
    if (!in) return 0;
    // This test comes after the source is opened, which may just have created it, and before the
    // output is opened, which empties it.
    if (SameFile(source, outputName_)) {
        std::fclose(in);
        return 0;
    }
    std::FILE* out = std::fopen(outputName_.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    uint8_t block[kBlock];
    size_t got;
    while ((got = std::fread(block, 1, kBlock, in)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            // A reference into leaves_, so that assigning a new node below also records it for the
            // next byte of the same value.
            CountNode*& leaf = leaves_[block[i]];
            if (leaf) {
                ++leaf->count;
                continue;
            }
            leaf = NewCountNode();
            leaf->count = 1;
            leaf->value = block[i];
            // New leaves go to the front, so the list runs from the value seen first last to the
            // one seen first. The stable sort keeps this order among equal counts, and it thus
            // affects which code each value gets.
            leaf->next = list_;
            list_ = leaf;
        }
    }
    std::fclose(in);
    std::fclose(out);

    BuildCodes();
    // Counts data bits only, without the table and the fill. The sum is kept in 64 bits so that
    // the limit test below does not see a wrapped value.
    uint64_t total = 0;
    bool fits = true;
    for (int v = 0; v < 256; ++v) {
        // The table has 5 bits for a length, which hold 31 at most.
        if (lengths_[v] > 31) fits = false;
        if (leaves_[v]) total += uint64_t(leaves_[v]->count) * lengths_[v];
    }
    // A code beyond 31 bits or a total beyond the signed 32-bit count cannot
    // be written in the format.
    if (!fits || total > 0x7FFFFFFFu) {
        std::remove(outputName_.c_str());
        return 0;
    }

    // Writing pass.
    out = std::fopen(outputName_.c_str(), "wb");
    in = std::fopen(source, "rb");
    if (!out || !in) {
        if (out) std::fclose(out);
        if (in) std::fclose(in);
        std::remove(outputName_.c_str());
        return 0;
    }
    BitWriter writer(out);
    // The table has an entry for each byte value in ascending order: a 0 bit for an absent value,
    // or a 1 bit, the 5-bit length and the code. Three values with codes of 1, 2 and 2 bits take 7
    // + 8 + 8 bits, and the 253 absent ones a bit each, 276 in all.
    for (int v = 0; v < 256; ++v) {
        if (lengths_[v] == 0) {
            writer.Write(0, 1);
            continue;
        }
        writer.Write(1, 1);
        writer.Write(lengths_[v], 5);
        writer.Write(codes_[v], lengths_[v]);
    }
    writer.Write(uint32_t(total), 32);
    while ((got = std::fread(block, 1, kBlock, in)) > 0) {
        for (size_t i = 0; i < got; ++i) writer.Write(codes_[block[i]], lengths_[block[i]]);
    }
    writer.Finish();
    std::fclose(in);
    // A file cut short must not be left behind as if it were complete.
    if (!CloseWritten(out)) {
        std::remove(outputName_.c_str());
        return 0;
    }
    return 1;
}

// Turns the counted leaves into codes. For the bytes ABACA the sorted list is C1, B1, A3; C and B
// join into a node of 2, which joins with A. Taking first as 0 and second as 1 from the root, C
// gets 0 0, B gets 0 1 and A gets 1, so the data takes 3 + 2 + 2 = 7 bits.
void ScriptCoder::BuildCodes() {
    // Stable sort by count, ascending.
    std::vector<CountNode*> nodes;
    for (CountNode* node = list_; node; node = node->next) nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const CountNode* a, const CountNode* b) { return a->count < b->count; });
    list_ = nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        (*it)->next = list_;
        list_ = *it;
    }

    // Join the two smallest until one node is left.
    while (list_ && list_->next) {
        CountNode* a = list_;
        CountNode* b = a->next;
        list_ = b->next;
        CountNode* inner = NewCountNode();
        inner->count = a->count + b->count;
        inner->first = a;
        inner->second = b;
        CountNode* prev = nullptr;
        CountNode* at = list_;
        // Keeps the list ascending, so that the two smallest are at its head again. A joined node
        // goes before nodes of equal count.
        while (at && at->count < inner->count) {
            prev = at;
            at = at->next;
        }
        inner->next = at;
        (prev ? prev->next : list_) = inner;
    }
    if (!list_) return;
    if (list_->value < 256) {
        // A lone value still needs a code of one bit, or it would expand to nothing.
        lengths_[list_->value] = 1;
        codes_[list_->value] = 0;
        return;
    }
    WalkCodes(list_, 0, 0);
}

// The step taken at depth d becomes bit d of the code. As the low bit is written first, the
// decoder meets the steps in order from the root. Bits past the 32nd are dropped, which does no
// harm because RunEncode refuses lengths above 31.
void ScriptCoder::WalkCodes(const CountNode* node, uint32_t code, int depth) {
    if (node->value < 256) {
        lengths_[node->value] = uint8_t(std::min(depth, 255));
        codes_[node->value] = code;
        return;
    }
    uint32_t bit = depth < 32 ? (1u << depth) : 0;
    WalkCodes(node->first, code, depth + 1);
    WalkCodes(node->second, code | bit, depth + 1);
}

ScriptCoder::TreeNode* ScriptCoder::NewTreeNode() {
    treeNodes_.push_back(std::make_unique<TreeNode>());
    return treeNodes_.back().get();
}

int ScriptCoder::RunDecode(const char* source, const char* destination) {
    if (!source || !OutputName(source, destination, ".BAK", &outputName_)) return 0;
    // The root has to exist before the first byte, since codes are inserted from it and the lookup
    // returns to it.
    root_ = NewTreeNode();
    current_ = root_;

    std::FILE* in = OpenOrCreateForReading(source);
    if (!in) return 0;
    if (SameFile(source, outputName_)) {
        std::fclose(in);
        return 0;
    }
    std::FILE* out = std::fopen(outputName_.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[kBlock];
    size_t got;
    while (!error_ && (got = std::fread(block, 1, kBlock, in)) > 0) {
        for (size_t i = 0; i < got && !error_; ++i) FeedByte(block[i], &bytes);
        // Whole 512-byte blocks go out; the rest waits for more.
        const size_t whole = bytes.size() / kBlock * kBlock;
        if (whole) std::fwrite(bytes.data(), 1, whole, out);
        bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(whole));
    }
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(in);
    const bool written = CloseWritten(out);
    // remaining_ starts at 100000 and gets its real value only once the total is read, so a file
    // that ends inside the table, or an empty one, is refused here too.
    if (error_ || remaining_ != 0 || !written) {
        std::remove(outputName_.c_str());
        return 0;
    }
    return 1;
}

void ScriptCoder::FeedByte(uint8_t byte, std::vector<uint8_t>* out) {
    // The bytes after the one in which the total ended go four bits at a time.
    if (state_ == State::Data) state_ = State::Nibbles;
    if (state_ != State::Nibbles) {
        for (int i = 0; i < 8 && !error_; ++i) FeedBit((byte >> i) & 1, out);
        return;
    }
    if (remaining_ <= 0) {
        // Bytes after the stop: the count goes below 0 and the file is refused.
        remaining_ -= 4;
        error_ = true;
        return;
    }
    // The low half goes first, matching the bit order of the writer. Here current_ may be a node
    // inside the tree, as a code can begin in one half and end in a later one.
    for (int half = 0; half < 2; ++half) {
        const LookupEntry& entry = current_->entries[half ? byte >> 4 : byte & 15];
        if (!entry.node) {
            error_ = true;
            return;
        }
        for (int k = 0; entry.positions[k]; ++k) {
            out->push_back(entry.outputs[k]);
            // The total ends exactly with this code, so the remaining bits are fill. With
            // remaining_ 3 and positions 1, 3, 4, two outputs are taken and the third is ignored.
            if (remaining_ == entry.positions[k]) {
                remaining_ = 0;
                return;
            }
        }
        remaining_ -= 4;
        current_ = entry.node;
        if (remaining_ <= 0) {
            // The total ended inside these 4 bits but not where a code ends.
            if (remaining_ < 0 || current_ != root_) error_ = true;
            return;
        }
    }
}

// Takes one bit through the states: Present, then Length and Code if the value occurs, for each of
// the 256 values, then Total and Data. Multi-bit fields collect in field_, low bit first.
void ScriptCoder::FeedBit(int bit, std::vector<uint8_t>* out) {
    auto nextValue = [this] {
        // After the last value the tree is complete, and only then can the lookup entries be
        // built.
        if (value_ == 255) {
            BuildLookup();
            state_ = State::Total;
            field_ = 0;
            fieldBit_ = 0;
        } else {
            ++value_;
            state_ = State::Present;
        }
    };
    auto assign = [&] {
        // A code taken twice, or one that is the start of another, is damage.
        if (current_->value == 256 && !current_->first && !current_->second)
            current_->value = uint16_t(value_);
        else
            error_ = true;
        nextValue();
    };

    switch (state_) {
    case State::Present:
        if (bit) {
            state_ = State::Length;
            field_ = 0;
            fieldBit_ = 0;
        } else {
            nextValue();
        }
        break;
    case State::Length:
        field_ |= uint32_t(bit) << fieldBit_;
        if (++fieldBit_ == 5) {
            bitsLeft_ = int(field_);
            current_ = root_;
            if (bitsLeft_ == 0)
                error_ = true;  // a present value without a code
            else
                state_ = State::Code;
        }
        break;
    case State::Code: {
        // Checked before the step down, so no child is ever hung under a leaf.
        if (current_->value != 256) {
            error_ = true;  // the code runs on through another value's leaf
            break;
        }
        TreeNode*& child = bit ? current_->second : current_->first;
        if (!child) child = NewTreeNode();
        current_ = child;
        if (--bitsLeft_ == 0) assign();
        break;
    }
    case State::Total:
        field_ |= uint32_t(bit) << fieldBit_;
        if (++fieldBit_ == 32) {
            // A total with its top bit set turns negative; no data is then taken and RunDecode
            // refuses the file.
            remaining_ = int32_t(field_);
            current_ = root_;
            state_ = State::Data;
        }
        break;
    case State::Data: {
        // Bits left in this byte after the total are fill.
        if (remaining_ <= 0) break;
        TreeNode* child = bit ? current_->second : current_->first;
        if (!child) {
            error_ = true;
            break;
        }
        if (child->value != 256) {
            out->push_back(uint8_t(child->value));
            current_ = root_;
        } else {
            current_ = child;
        }
        // The total must end where a code ends.
        if (--remaining_ == 0 && current_ != root_) error_ = true;
        break;
    }
    case State::Nibbles:
        break;
    }
}

// Fills the 16 entries of each node, since a group of four bits can start anywhere in the tree.
// With the codes A = 1, C = 0 0 and B = 0 1, entry 9 of the root reads the bits 1, 0, 0, 1 and
// gives A, C, A at positions 1, 3, 4, ending at the root.
void ScriptCoder::BuildLookup() {
    for (auto& owned : treeNodes_) {
        TreeNode* start = owned.get();
        for (int d = 0; d < 16; ++d) {
            LookupEntry& entry = start->entries[d];
            TreeNode* node = start;
            int k = 0;
            bool complete = true;
            for (int position = 1; position <= 4; ++position) {
                TreeNode* child = ((d >> (position - 1)) & 1) ? node->second : node->first;
                if (!child) {
                    complete = false;
                    break;
                }
                if (child->value != 256) {
                    entry.outputs[k] = uint8_t(child->value);
                    entry.positions[k] = uint8_t(position);
                    ++k;
                    node = root_;
                } else {
                    node = child;
                }
            }
            // Four outputs at most leave room for this end mark in the fifth place. A missing
            // child on the way leaves node null, which FeedByte treats as damage.
            entry.positions[k] = 0;
            entry.node = complete ? node : nullptr;
        }
    }
}
