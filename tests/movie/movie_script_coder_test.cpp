#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "movie/script_coder.h"
#include "tests/movie/movie_test_util.h"

namespace {

// Bits of the format, least significant first, into bytes (fill bits 0).
struct Bits {
    std::vector<uint8_t> bytes;
    size_t count = 0;
    void Put(uint32_t value, int n) {
        for (int i = 0; i < n; ++i, ++count) {
            if (count % 8 == 0) bytes.push_back(0);
            bytes.back() |= uint8_t(((value >> i) & 1) << (count % 8));
        }
    }
};

using CoderTest = MovieTempDir;

TEST_F(CoderTest, KnownEncodingsAreByteExact) {
    // "AAB": B sorts first and gets code 0, A code 1.
    Bits aab;
    for (int v = 0; v < 65; ++v) aab.Put(0, 1);
    aab.Put(1, 1), aab.Put(1, 5), aab.Put(1, 1);  // A: present, length 1, code 1
    aab.Put(1, 1), aab.Put(1, 5), aab.Put(0, 1);  // B: present, length 1, code 0
    for (int v = 67; v < 256; ++v) aab.Put(0, 1);
    aab.Put(3, 32);
    aab.Put(1, 1), aab.Put(1, 1), aab.Put(0, 1);
    // One value repeated: its lone code is the single bit 0.
    Bits lone;
    for (int v = 0; v < 256; ++v) {
        if (v == 'x')
            lone.Put(1, 1), lone.Put(1, 5), lone.Put(0, 1);
        else
            lone.Put(0, 1);
    }
    lone.Put(1000, 32);
    lone.Put(0, 32), lone.Put(0, 32);  // 1000 zero data bits in all
    while (lone.count < 263 + 32 + 1000) lone.Put(0, 1);

    struct Case {
        const char* name;
        std::vector<uint8_t> source;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, std::vector<uint8_t>(36, 0)},
        {"one value repeated", std::vector<uint8_t>(1000, 'x'), lone.bytes},
        {"AAB", {'A', 'A', 'B'}, aab.bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("in.txt"), c.source);
        ASSERT_EQ(ScriptCoder::Encode(Path("in.txt").c_str(), Path("out.QTS").c_str()), 1);
        EXPECT_EQ(ReadBytes(Path("out.QTS")), c.expected);
    }
}

TEST_F(CoderTest, ThreeSymbolTreeFollowsTheMergeOrder) {
    // Counts: a 1, b 1, c 2 (first appearance a, b, c; the list holds c, b, a).
    // Sorted stably: b(1), a(1), c(2). Join b, a into (2), inserted before c:
    // (ba)(2), c(2). Join: root first child (ba), second c.
    // Codes: b = 00, a = 10 (root choice in bit 0), c = 1.
    WriteBytes(Path("in.txt"), {'a', 'b', 'c', 'c'});
    ASSERT_EQ(ScriptCoder::Encode(Path("in.txt").c_str(), Path("o.QTS").c_str()), 1);
    Bits bits;
    for (int v = 0; v < 256; ++v) {
        if (v == 'a')
            bits.Put(1, 1), bits.Put(2, 5), bits.Put(2, 2);
        else if (v == 'b')
            bits.Put(1, 1), bits.Put(2, 5), bits.Put(0, 2);
        else if (v == 'c')
            bits.Put(1, 1), bits.Put(1, 5), bits.Put(1, 1);
        else
            bits.Put(0, 1);
    }
    bits.Put(6, 32);
    bits.Put(2, 2), bits.Put(0, 2), bits.Put(1, 1), bits.Put(1, 1);
    EXPECT_EQ(ReadBytes(Path("o.QTS")), bits.bytes);
}

TEST_F(CoderTest, RoundTripsAssortedFiles) {
    std::vector<std::vector<uint8_t>> sources = {{}, {0}, {0, 1}, {'A', 'A', 'B'}, std::vector<uint8_t>(3000, 0xFF)};
    std::vector<uint8_t> text;
    const std::string line = "Message(*, 0, \"\xC4\xE3\xBA\xC3\")\r\n";
    for (int i = 0; i < 5000; ++i) text.push_back(uint8_t(line[size_t(i) % line.size()]));
    sources.push_back(text);
    std::vector<uint8_t> all;  // every value, skewed counts, across many blocks
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k <= v % 17; ++k) all.push_back(uint8_t(v));
    sources.push_back(all);
    std::vector<uint8_t> noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) noise.push_back(uint8_t((seed = seed * 1103515245 + 12345) >> 24));
    sources.push_back(noise);

    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(Path("src.txt"), sources[i]);
        ASSERT_EQ(ScriptCoder::Encode(Path("src.txt").c_str(), Path("c.QTS").c_str()), 1);
        ASSERT_EQ(ScriptCoder::Decode(Path("c.QTS").c_str(), Path("back.txt").c_str()), 1);
        EXPECT_EQ(ReadBytes(Path("back.txt")), sources[i]);
    }
}

TEST_F(CoderTest, OutputNames) {
    struct Case {
        const char* source;
        const char* destination;
        const char* extension;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"a.b.c", nullptr, ".QTS", true, "a.QTS"},
        {"./a.txt", nullptr, ".QTS", true, "./a.QTS"},
        {"dir.d/x.y.txt", nullptr, ".BAK", true, "dir.d/x.BAK"},
        {"dir.d/nodot", nullptr, ".QTS", false, ""},
        {".\\MOVIE01.TXT", nullptr, ".QTS", true, ".\\MOVIE01.QTS"},
        {"MOVIE01.TXT", "", ".BAK", true, "MOVIE01.BAK"},
        {"x.txt", "given", ".QTS", true, "given"},
        {"nodot", nullptr, ".QTS", false, ""},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(ScriptCoder::OutputName(c.source, c.destination, c.extension, &name), c.ok) << c.source;
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST_F(CoderTest, DerivedNamesAndMissingSources) {
    {
        InFolder here(dir_);
        WriteText("script.one.txt", "AAB");
        ASSERT_EQ(ScriptCoder::Encode("script.one.txt", nullptr), 1);
        EXPECT_TRUE(Exists("script.QTS"));
        ASSERT_EQ(ScriptCoder::Decode("script.QTS", nullptr), 1);
        EXPECT_EQ(ReadBytes("script.BAK"), (std::vector<uint8_t>{'A', 'A', 'B'}));

        // A source without a dot: nothing touched.
        WriteText("nodot", "x");
        EXPECT_EQ(ScriptCoder::Encode("nodot", nullptr), 0);
        EXPECT_EQ(ScriptCoder::Decode("nodot", nullptr), 0);
        EXPECT_FALSE(Exists(".QTS"));
        EXPECT_FALSE(Exists(".BAK"));
    }

    // A folder is no source: nothing written.
    std::filesystem::create_directory(Path("folder.d"));
    EXPECT_EQ(ScriptCoder::Encode(Path("folder.d").c_str(), Path("f.QTS").c_str()), 0);
    EXPECT_EQ(ScriptCoder::Decode(Path("folder.d").c_str(), Path("f.BAK").c_str()), 0);
    EXPECT_FALSE(Exists(Path("f.QTS")));
    EXPECT_FALSE(Exists(Path("f.BAK")));

    // A missing source is created empty and encodes to 36 zero bytes.
    ASSERT_EQ(ScriptCoder::Encode(Path("missing.txt").c_str(), Path("m.QTS").c_str()), 1);
    EXPECT_TRUE(Exists(Path("missing.txt")));
    EXPECT_EQ(ReadBytes(Path("m.QTS")), std::vector<uint8_t>(36, 0));

    // An output that is the source itself is refused, the source kept.
    WriteText(Path("self.txt"), "keep me");
    EXPECT_EQ(ScriptCoder::Encode(Path("self.txt").c_str(), Path("self.txt").c_str()), 0);
    EXPECT_EQ(ScriptCoder::Decode(Path("self.txt").c_str(), Path("self.txt").c_str()), 0);
    EXPECT_EQ(ReadBytes(Path("self.txt")).size(), 7u);
}

TEST_F(CoderTest, DamagedFilesAreRefusedWithoutOutput) {
    std::vector<uint8_t> text;
    const std::string line = "Time 30 Message(*,0,\"abc\")\r\n";
    for (int i = 0; i < 3000; ++i) text.push_back(uint8_t(line[size_t(i) % line.size()]));
    WriteBytes(Path("src.txt"), text);
    ASSERT_EQ(ScriptCoder::Encode(Path("src.txt").c_str(), Path("good.QTS").c_str()), 1);
    const std::vector<uint8_t> good = ReadBytes(Path("good.QTS"));

    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut : {size_t(0), size_t(1), size_t(20), size_t(36), good.size() / 2, good.size() - 1}) {
        bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    }
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    bad.push_back(extra);
    // Two values given the same code: both 'A' and 'B' present with code 0 of length 1.
    Bits twice;
    for (int v = 0; v < 256; ++v) {
        if (v == 'A' || v == 'B')
            twice.Put(1, 1), twice.Put(1, 5), twice.Put(0, 1);
        else
            twice.Put(0, 1);
    }
    twice.Put(1, 32), twice.Put(0, 1);
    bad.push_back(twice.bytes);
    // A data bit that leads nowhere: only 'A' with code 0, the data says 1.
    Bits nowhere;
    for (int v = 0; v < 256; ++v) {
        if (v == 'A')
            nowhere.Put(1, 1), nowhere.Put(1, 5), nowhere.Put(0, 1);
        else
            nowhere.Put(0, 1);
    }
    nowhere.Put(2, 32), nowhere.Put(1, 2);
    bad.push_back(nowhere.bytes);
    // A negative total.
    Bits negative;
    for (int v = 0; v < 256; ++v) negative.Put(0, 1);
    negative.Put(0xFFFFFFFFu, 32);
    bad.push_back(negative.bytes);
    // Damaged code tables, and totals that end inside a code.
    struct Code {
        int value, length;
        uint32_t code;
    };
    auto table = [](std::initializer_list<Code> codes) {
        Bits bits;
        for (int v = 0; v < 256; ++v) {
            const Code* found = nullptr;
            for (const Code& c : codes) found = c.value == v ? &c : found;
            if (found)
                bits.Put(1, 1), bits.Put(uint32_t(found->length), 5), bits.Put(found->code, found->length);
            else
                bits.Put(0, 1);
        }
        return bits;
    };
    Bits lengthZero = table({{'A', 0, 0}});
    lengthZero.Put(0, 32);
    bad.push_back(lengthZero.bytes);
    Bits shortFirst = table({{'A', 1, 0}, {'B', 2, 0}});  // A's code starts B's
    shortFirst.Put(1, 32), shortFirst.Put(0, 1);
    bad.push_back(shortFirst.bytes);
    Bits longFirst = table({{'A', 2, 0}, {'B', 1, 0}});
    longFirst.Put(1, 32), longFirst.Put(0, 1);
    bad.push_back(longFirst.bytes);
    // A = 0, B = 01, C = 11 (root choice in bit 0); the table and total end 4 bits into a byte.
    const auto abc = {Code{0, 1, 0}, Code{1, 2, 1}, Code{3, 2, 3}};
    Bits midCodeBits = table(abc);
    midCodeBits.Put(1, 32), midCodeBits.Put(1, 1);  // total 1: half of B
    bad.push_back(midCodeBits.bytes);
    Bits midCodeNibble = table(abc);
    midCodeNibble.Put(12, 32);
    midCodeNibble.Put(0, 4), midCodeNibble.Put(0, 4), midCodeNibble.Put(0, 3), midCodeNibble.Put(1, 1);
    bad.push_back(midCodeNibble.bytes);
    // Corrupted bytes throughout.
    for (size_t at : {size_t(3), size_t(40), good.size() - 3}) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0xA5;
        bad.push_back(flipped);
    }

    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(Path("bad.QTS"), bad[i]);
        int result = ScriptCoder::Decode(Path("bad.QTS").c_str(), Path("out.txt").c_str());
        if (result == 1) {
            // A flipped data byte can still be a valid stream; it must then be complete.
            EXPECT_GE(i, bad.size() - 3);
            EXPECT_TRUE(Exists(Path("out.txt")));
        } else {
            EXPECT_FALSE(Exists(Path("out.txt")));
        }
    }
    // The truncated ones, the extra byte and the hand-made faults all fail.
    for (size_t i = 0; i + 3 < bad.size(); ++i) {
        WriteBytes(Path("bad.QTS"), bad[i]);
        EXPECT_EQ(ScriptCoder::Decode(Path("bad.QTS").c_str(), Path("out.txt").c_str()), 0) << i;
    }
}

}  // namespace

namespace {

TEST_F(CoderTest, CodesBeyondThirtyOneBitsAreRefused) {
    // Fibonacci counts over n values give the two rarest codes n - 1 bits:
    // 33 values need 32 bits, which the 5-bit length field cannot hold.
    auto skewed = [](int values) {
        std::vector<uint8_t> source;
        uint32_t a = 1, b = 1;
        for (int v = 0; v < values; ++v) {
            source.insert(source.end(), a, uint8_t(v));
            const uint32_t next = a + b;
            a = b;
            b = next;
        }
        return source;
    };
    WriteBytes(Path("skewed.txt"), skewed(33));
    EXPECT_EQ(ScriptCoder::Encode(Path("skewed.txt").c_str(), Path("skewed.QTS").c_str()), 0);
    EXPECT_FALSE(Exists(Path("skewed.QTS")));

    const std::vector<uint8_t> fits = skewed(32);
    WriteBytes(Path("fits.txt"), fits);
    ASSERT_EQ(ScriptCoder::Encode(Path("fits.txt").c_str(), Path("fits.QTS").c_str()), 1);
    ASSERT_EQ(ScriptCoder::Decode(Path("fits.QTS").c_str(), Path("back.txt").c_str()), 1);
    EXPECT_EQ(ReadBytes(Path("back.txt")), fits);
}

}  // namespace

namespace {

// Files may grow to `bytes` while it lives; a write beyond fails (as on a full
// disk) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(CoderTest, FailedWritesAreFailuresWithoutOutput) {
    std::vector<uint8_t> noise;
    uint32_t seed = 4321;
    for (int i = 0; i < 8000; ++i) noise.push_back(uint8_t((seed = seed * 1103515245 + 12345) >> 24));
    WriteBytes(Path("src.txt"), noise);
    ASSERT_EQ(ScriptCoder::Encode(Path("src.txt").c_str(), Path("good.QTS").c_str()), 1);

    FileSizeLimit limit(1000);  // both outputs are larger
    EXPECT_EQ(ScriptCoder::Encode(Path("src.txt").c_str(), Path("cut.QTS").c_str()), 0);
    EXPECT_FALSE(Exists(Path("cut.QTS")));
    EXPECT_EQ(ScriptCoder::Decode(Path("good.QTS").c_str(), Path("cut.txt").c_str()), 0);
    EXPECT_FALSE(Exists(Path("cut.txt")));
}

}  // namespace
