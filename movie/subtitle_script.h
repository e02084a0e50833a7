// The subtitle script language: a tokenizer over the expanded script, the 32
// keywords with their argument forms, and the list of messages they build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/movie_settings.h"
#include "platform/platform.h"

// The message template: every message takes a copy when it is appended.
// Times are in tenths of a second.
struct SubtitleTemplate {
    int32_t startTime = 0;
    int32_t displayTime = 50;
    int32_t centred = 0;
    int32_t scrollXIn = 0;
    int32_t scrollXOut = 0;
    int32_t leftToRightIn = 1;
    int32_t leftToRightOut = 1;
    int32_t scrollXTimeIn = 10;
    int32_t scrollXTimeOut = 10;
    int32_t scrollYIn = 0;
    int32_t scrollYOut = 0;
    int32_t topToBottomIn = 1;
    int32_t topToBottomOut = 1;
    int32_t scrollYTimeIn = 10;
    int32_t scrollYTimeOut = 10;
    int32_t color = 0xFFFFFF;
    int32_t x = 0;  // right of the text point
    int32_t y = 0;  // above the text point
    int32_t adjustX = 0;
    int32_t adjustY = 0;  // downward
    int32_t flashTime = 10;
    int32_t flashColor = 0xFFFFFF;
    int32_t fadeInTime = 10;
    int32_t fadeOutTime = 10;
    int32_t usePreviousPoint = 0;
};

struct SubtitleMessage {
    SubtitleTemplate values;
    std::string text;  // with its markup
};

// Colour, weight and character-set names of the language; false when unknown.
bool LookupColorName(const std::string& name, ColorRef* out);
bool LookupWeightName(const std::string& name, int32_t* out);
bool LookupCharSetName(const std::string& name, int32_t* out);

struct SubtitleKeyword;

class SubtitleScript {
public:
    // Parses the file (created empty when missing) into `settings` and the
    // message list. Errors go to boxes owned by `owner`; the parse goes on.
    int Read(const char* fileName, MovieSettings* settings, platform::WindowHandle owner);
    // Parses a script held in memory, as Read does, but shows no box: every
    // error text ("LINE %d: ...") is appended to *errors.
    void Parse(const std::string& text, MovieSettings* settings, std::vector<std::string>* errors);

    // Takes one finished token (used by the tokenizer).
    void DispatchToken(const std::string& token, bool quoted);

    const std::vector<SubtitleMessage>& Messages() const { return messages_; }
    const SubtitleTemplate& Template() const { return template_; }
    uint32_t Total() const { return total_; }
    // True when the text read so far ends outside any statement and quote.
    bool Complete() const { return statement_ == nullptr && !inQuotes_; }

    static constexpr uint32_t kMessageMemoryLimit = 0x1400000;
    static constexpr uint32_t kMessageOverhead = 112;

private:
    void FeedByte(uint8_t byte);
    void EndToken(bool quoted);
    void AppendToToken(char c);
    void Error(const char* format, const char* text);
    void ErrorNumber(const char* format, int value);
    void Report(const char* message);
    void ApplyArgument(const std::string& token, bool quoted);
    void Store(int valueIndex, int32_t value);
    void AppendMessage(const std::string& text);

    bool ReadNumber(const std::string& token, int32_t* out);
    bool ReadTime(const std::string& token, int32_t* out);
    void ReadMessageX(const std::string& token);
    void ReadText(const std::string& token, bool quoted);

    uint32_t total_ = 0;
    MovieSettings* settings_ = nullptr;
    platform::WindowHandle owner_ = nullptr;
    std::vector<std::string>* errors_ = nullptr;  // null: errors go to the playback's box
    bool inQuotes_ = false;
    std::string token_;
    int line_ = 1;
    bool comment_ = false;
    std::vector<SubtitleMessage> messages_;
    SubtitleTemplate template_;

    // Tokenizer and statement state.
    bool carriageReturn_ = false;
    bool escape_ = false;
    bool slashPending_ = false;
    const SubtitleKeyword* statement_ = nullptr;  // null outside a statement
    int position_ = 1;
    int valueIndex_ = 0;  // non-punctuation arguments taken so far
};
