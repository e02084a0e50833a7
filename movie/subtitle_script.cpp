/*
 * Turns the bytes of a subtitle script into a list of timed messages and changes to the movie
 * settings. Read and Parse feed FeedByte, which drops comments, tracks quotes and cuts tokens.
 * DispatchToken matches a token to a keyword, and ApplyArgument then checks the tokens after it
 * against that keyword's form string. Store puts accepted values into the running template or the
 * caller's settings, and a quoted message text is appended with a copy of the template as it
 * stands. The state between bytes lives in the object, so a statement may span lines. Errors are
 * reported and parsing goes on.
 */
#include "movie/subtitle_script.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "movie/error_box.h"
#include "movie/script_coder.h"

namespace {

// A row of a name table; the value is an int32_t so that one Lookup serves colours, weights and
// character sets.
struct Name {
    const char* name;
    int32_t value;
};

// Red sits in the low byte and blue in the third: L_RED is 0x0000FF, BLUE is 0xFF0000.
constexpr Name kColors[] = {
    {"L_RED", 0x0000FF},    {"RED", 0x0000C0},          {"D_RED", 0x000080},    {"L_GREEN", 0x00FF00},
    {"GREEN", 0x00C000},    {"D_GREEN", 0x008000},      {"L_BLUE", 0xFFFF00},   {"BLUE", 0xFF0000},
    {"D_BLUE", 0x800000},   {"L_YELLOW", 0x80FFFF},     {"YELLOW", 0x00FFFF},   {"D_YELLOW", 0x008080},
    {"L_PINK", 0xC0C0FF},   {"PINK", 0xC080FF},         {"D_PINK", 0x8040FF},   {"L_VIOLET", 0xFF00FF},
    {"VIOLET", 0xFF00C0},   {"D_VIOLET", 0x8000C0},     {"L_ORANGE", 0x4080FF}, {"ORANGE", 0x0080FF},
    {"D_ORANGE", 0x404080}, {"BLACK", 0x000000},        {"WHITE", 0xFFFFFF},    {"BROWN", 0x4080C0},
    {"GRAY", 0xC0C0C0},     {"SCREEN_COLOR", 0x808080},
};

constexpr Name kWeights[] = {
    {"FW_DONTCARE", 0}, {"FW_THIN", 100},     {"FW_EXTRALIGHT", 200}, {"FW_LIGHT", 300},     {"FW_NORMAL", 400},
    {"FW_MEDIUM", 500}, {"FW_SEMIBOLD", 600}, {"FW_BOLD", 700},       {"FW_EXTRABOLD", 800}, {"FW_HEAVY", 900},
};

// Store narrows these values to uint8_t, so an entry above 255 would be cut.
constexpr Name kCharSets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},   {"SYMBOL_CHARSET", 2},        {"SHIFTJIS_CHARSET", 128},
    {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134},  {"CHINESEBIG5_CHARSET", 136}, {"JOHAB_CHARSET", 130},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186},  {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},        {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},     {"MAC_CHARSET", 77},
};

// Exact, case-sensitive search; N comes from the table passed in. *out is written only on a match.
template <size_t N>
bool Lookup(const Name (&names)[N], const std::string& name, int32_t* out) {
    for (const Name& entry : names) {
        if (name == entry.name) {
            *out = entry.value;
            return true;
        }
    }
    return false;
}

}  // namespace

bool LookupColorName(const std::string& name, ColorRef* out) {
    int32_t value = 0;
    if (!Lookup(kColors, name, &value)) return false;
    *out = ColorRef(value);
    return true;
}
bool LookupWeightName(const std::string& name, int32_t* out) { return Lookup(kWeights, name, out); }
bool LookupCharSetName(const std::string& name, int32_t* out) { return Lookup(kCharSets, name, out); }

// What ApplyArgument and Store switch on once a name has matched. A new value needs a row in
// kKeywords and, if it takes value arguments, a case in Store.
enum class Keyword {
    Time,
    StartMovie,
    Message,
    DefaultTextColor,
    DisplayingTime,
    Centering,
    ScrollX,
    ScrollXTime,
    LeftToRightScroll,
    ScrollY,
    ScrollYTime,
    TopToBottomScroll,
    BackGroundColor,
    AbsoluteTextPoint,
    Font,
    AdjustCenteringPoint,
    WindowSize,
    DisplayingRect,
    DisplayingRect2,
    FlashMessageTime,
    FlashColor,
    FontItalic,
    FontUnderline,
    FontStrikeOut,
    FontWeight,
    FontEscapement,
    FontCharSet,
    WindowBackGroundColor,
    UsePreviousPoint,
    MessageT,
    FlashColorT,
    AdjustMovieWindowPoint,
};

// The argument forms, one character per argument token after the keyword:
// punctuation as itself, n number, t time, b boolean, c colour, w weight,
// s character set, q text, x message x.
struct SubtitleKeyword {
    const char* name;
    Keyword keyword;
    // The length is also the number of tokens the statement consumes: "(b,b)" ends it after five,
    // and no closing ";" is needed.
    const char* forms;
};

namespace {

// Names that start with "#" change the movie settings, which hold one value for the whole script;
// the others, apart from StartMovie, change the template and so affect only messages appended
// later. The "#" is an ordinary part of the name.
constexpr SubtitleKeyword kKeywords[] = {
    {"Time", Keyword::Time, "t:"},
    {"StartMovie", Keyword::StartMovie, "()"},
    {"Message", Keyword::Message, "(x,n,q)"},
    {"DefaultTextColor", Keyword::DefaultTextColor, "(c)"},
    {"DisplayingTime", Keyword::DisplayingTime, "(t)"},
    {"Centering", Keyword::Centering, "(b)"},
    {"ScrollX", Keyword::ScrollX, "(b,b)"},
    {"ScrollXTime", Keyword::ScrollXTime, "(t,t)"},
    {"LeftToRightScroll", Keyword::LeftToRightScroll, "(b,b)"},
    {"ScrollY", Keyword::ScrollY, "(b,b)"},
    {"ScrollYTime", Keyword::ScrollYTime, "(t,t)"},
    {"TopToBottomScroll", Keyword::TopToBottomScroll, "(b,b)"},
    {"#BackGroundColor", Keyword::BackGroundColor, "(c)"},
    {"#AbsoluteTextPoint", Keyword::AbsoluteTextPoint, "(n,n)"},
    {"#Font", Keyword::Font, "(q,n,n)"},
    {"AdjustCenteringPoint", Keyword::AdjustCenteringPoint, "(n,n)"},
    {"#WindowSize", Keyword::WindowSize, "(n,n)"},
    {"#DisplayingRect", Keyword::DisplayingRect, "(n,n,n,n)"},
    {"#DisplayingRect2", Keyword::DisplayingRect2, "(n,n,n,n)"},
    {"FlashMessageTime", Keyword::FlashMessageTime, "(t)"},
    {"FlashColor", Keyword::FlashColor, "(c)"},
    {"#FontItalic", Keyword::FontItalic, "(b)"},
    {"#FontUnderline", Keyword::FontUnderline, "(b)"},
    {"#FontStrikeOut", Keyword::FontStrikeOut, "(b)"},
    {"#FontWeight", Keyword::FontWeight, "(w)"},
    {"#FontEscapement", Keyword::FontEscapement, "(n)"},
    {"#FontCharSet", Keyword::FontCharSet, "(s)"},
    {"#WindowBackGroundColor", Keyword::WindowBackGroundColor, "(c)"},
    {"UsePreviousPoint", Keyword::UsePreviousPoint, "(b)"},
    {"MessageT", Keyword::MessageT, "(t,x,n,q)"},
    {"FlashColorT", Keyword::FlashColorT, "(t,c)"},
    {"#AdjustMovieWindowPoint", Keyword::AdjustMovieWindowPoint, "(n,n)"},
};

constexpr size_t kTokenLimit = 255;

// Lets Store assign its int32_t to a colour field of the settings like other values.
int32_t& AsInt(ColorRef& color) { return reinterpret_cast<int32_t&>(color); }

}  // namespace

int SubtitleScript::Read(const char* fileName, MovieSettings* settings, platform::WindowHandle owner) {
    // Each script starts afresh, so that a script cut short (in a comment, a
    // quote or a statement) cannot run into the next one.
    *this = SubtitleScript();
    // Has to come after the reset, which would null these pointers again. errors_ stays null here,
    // and that is what sends errors to a box.
    settings_ = settings;
    owner_ = owner;
    std::FILE* file = OpenOrCreateForReading(fileName);
    // A script that can't be opened also returns 1, with no messages and the settings unchanged.
    if (!file) return 1;
    uint8_t block[512];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        for (size_t i = 0; i < got; ++i) FeedByte(block[i]);
    }
    std::fclose(file);
    return 1;
}

void SubtitleScript::Parse(const std::string& text, MovieSettings* settings, std::vector<std::string>* errors) {
    *this = SubtitleScript();
    settings_ = settings;
    errors_ = errors;
    // No step follows the last byte, here or in Read: a final word is dispatched only if a
    // separator or a CR LF comes after it.
    for (char c : text) FeedByte(uint8_t(c));
}

// Classifies the byte, resolves a held "/", skips comment text, then acts on the class. The order
// matters: quote marks inside a comment must not toggle inQuotes_, while a line end must still get
// through to close the comment.
void SubtitleScript::FeedByte(uint8_t c) {
    enum class Class { LineEnd, QuoteMark, Ordinary } kind;
    if (c == 13) {
        carriageReturn_ = true;
        escape_ = false;
        return;
    }
    if (c == 10) {
        escape_ = false;
        // Only a line feed with a carriage return before it ends a line; a bare one is dropped,
        // even inside quotes.
        if (!carriageReturn_) return;
        carriageReturn_ = false;
        kind = Class::LineEnd;
    } else if (c == '"') {
        kind = escape_ ? Class::Ordinary : Class::QuoteMark;
        escape_ = false;
    } else if (c == '\\') {
        kind = Class::Ordinary;
        // Toggling makes pairs cancel out: in \" the quote mark is text, in \\" it closes the
        // quotes. The backslashes themselves stay in the token.
        escape_ = !escape_;
    } else {
        kind = Class::Ordinary;
        escape_ = false;
    }

    // "//" starts a comment, inside quotes as well; a lone "/" is kept.
    if (slashPending_) {
        slashPending_ = false;
        if (kind == Class::Ordinary && c == '/') {
            comment_ = true;
            return;
        }
        // The held slash belongs before the current byte, so for "a/b" it is added here and the b
        // further down.
        AppendToToken('/');
    } else if (kind == Class::Ordinary && c == '/') {
        slashPending_ = true;
        return;
    }
    if (comment_ && kind != Class::LineEnd) return;

    switch (kind) {
    case Class::QuoteMark:
        if (inQuotes_) {
            EndToken(true);
            inQuotes_ = false;
        } else {
            // The token so far is not ended here, so characters that touch the opening mark become
            // part of the quoted text.
            inQuotes_ = true;
        }
        return;
    case Class::LineEnd:
        if (inQuotes_) {
            // A quoted text can't cross a line. It is discarded, but the statement stays open and
            // still waits for its text argument. A "//" inside quotes leads here too, because the
            // closing mark is skipped as comment.
            Error("LINE %d: The strings \"%s\" hasn't been closed.", token_.c_str());
            inQuotes_ = false;
        } else {
            EndToken(false);
        }
        token_.clear();
        // Counted after EndToken, so an error in the line's last word carries the right line
        // number.
        ++line_;
        comment_ = false;
        return;
    case Class::Ordinary:
        if (!inQuotes_) {
            if (c == 9 || c == ' ') {
                EndToken(false);
                return;
            }
            if (c == '(' || c == ')' || c == ',' || c == ':' || c == ';') {
                // A separator ends the word before it and is then a token itself: "Time 50:" gives
                // Time, 50 and ":".
                EndToken(false);
                DispatchToken(std::string(1, char(c)), false);
                return;
            }
        }
        AppendToToken(char(c));
        return;
    }
}

void SubtitleScript::EndToken(bool quoted) {
    // Empty tokens are not dispatched, so runs of blanks give nothing, and neither does an empty
    // pair of quotes.
    if (!token_.empty() && !comment_) DispatchToken(token_, quoted);
    token_.clear();
}

void SubtitleScript::AppendToToken(char c) {
    if (comment_) return;
    token_ += c;
    // The longest token that survives has 254 bytes. At 255 the text is dropped and collecting
    // starts again from empty, so a 300-byte word leaves its last 45 bytes as the token.
    if (token_.size() >= kTokenLimit) {
        Error("Out of message memory.", "");
        token_.clear();
    }
}

void SubtitleScript::Error(const char* format, const char* text) {
    char message[512];
    // The line number is passed first, so a format must use %d before %s; formats that lack them
    // ignore the arguments.
    std::snprintf(message, sizeof message, format, line_, text);
    Report(message);
}

void SubtitleScript::ErrorNumber(const char* format, int value) {
    char message[512];
    std::snprintf(message, sizeof message, format, line_, value);
    Report(message);
}

void SubtitleScript::Report(const char* message) {
    if (errors_)
        errors_->push_back(message);
    else
        ShowFirstErrorBox(owner_, message);
}

void SubtitleScript::DispatchToken(const std::string& token, bool quoted) {
    if (!statement_) {
        // Braces are not separators in FeedByte, so they are skipped only when they stand apart
        // from other words.
        if (token == ";" || token == "{" || token == "}") return;
        for (const SubtitleKeyword& keyword : kKeywords) {
            if (token == keyword.name) {
                statement_ = &keyword;
                position_ = 1;
                valueIndex_ = 0;
                return;
            }
        }
        // No statement is opened, so the tokens that follow are looked up as keywords too:
        // "Foo(1);" reports Foo, "(", "1" and ")".
        Error("LINE %d: The identifier \"%s\" not found.", token.c_str());
        return;
    }
    ApplyArgument(token, quoted);
    // Moves on even after a wrong token, since statements end by count. In "ScrollX(TRUE TRUE);"
    // the second TRUE is taken for the comma, ")" for the second value and ";" for the ")", which
    // gives three errors.
    if (++position_ > int(std::strlen(statement_->forms))) statement_ = nullptr;
}

void SubtitleScript::ApplyArgument(const std::string& token, bool quoted) {
    const char form = statement_->forms[position_ - 1];
    const Keyword keyword = statement_->keyword;
    int32_t value = 0;
    bool store = false;
    switch (form) {
    case '(':
    case ')':
    case ',':
    case ':': {
        if (token.size() != 1 || token[0] != form) {
            const char expected[2] = {form, 0};
            Error("LINE %d: The item \"%s\" expected.", expected);
        } else if (keyword == Keyword::StartMovie && position_ == 2) {
            Error("LINE %d: This identifier isn't supported in this version.", "");
        }
        // Position 3 is the ")" of "(b)", so the value has already been stored when this notice
        // appears.
        if (position_ == 3 && (keyword == Keyword::Centering || keyword == Keyword::UsePreviousPoint))
            Error("LINE %d: The identifier will be deleted.", "");
        return;
    }
    case 'n':
        store = ReadNumber(token, &value);
        break;
    case 't':
        store = ReadTime(token, &value);
        break;
    case 'b':
        store = token == "TRUE" || token == "FALSE";
        if (store)
            value = token == "TRUE";
        else
            Error("LINE %d: The parameter \"%s\" has to be either TRUE or FALSE.", token.c_str());
        break;
    case 'c': {
        ColorRef color = 0;
        store = LookupColorName(token, &color);
        value = int32_t(color);
        if (!store) Error("LINE %d: The color \"%s\" isn't defined.", token.c_str());
        break;
    }
    case 'w':
        store = LookupWeightName(token, &value);
        if (!store) Error("LINE %d: The item \"%s\" isn't defined.", token.c_str());
        break;
    case 's':
        store = LookupCharSetName(token, &value);
        if (!store) Error("LINE %d: The item \"%s\" isn't defined.", token.c_str());
        break;
    case 'x':
        ReadMessageX(token);
        break;
    case 'q':
        ReadText(token, quoted);
        break;
    }
    if (form != 'x' && form != 'q') {
        if (store) Store(valueIndex_, value);
        // Counts a rejected value as well, so that later ones keep their places:
        // ScrollX(maybe,TRUE) still sets scrollXOut. Forms x and q are not counted, so the y of
        // Message has index 0 and that of MessageT index 1.
        ++valueIndex_;
    }
}

bool SubtitleScript::ReadNumber(const std::string& token, int32_t* out) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    uint32_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') {
            Error("LINE %d: The parameter \"%s\" has to be a number.", token.c_str());
            return false;
        }
        // Unsigned arithmetic wraps instead of overflowing: 4294967297 becomes 1. A sign with no
        // digits reads as 0.
        value = value * 10 + uint32_t(token[i] - '0');
    }
    *out = int32_t(negative ? 0u - value : value);
    return true;
}

bool SubtitleScript::ReadTime(const std::string& token, int32_t* out) {
    if (!ReadNumber(token, out)) return false;
    if (*out < 0) ErrorNumber("LINE %d: The time \"%d\" will not be used.", *out);
    return true;  // a negative time is stored all the same
}

void SubtitleScript::ReadMessageX(const std::string& token) {
    // Cleared for every message, so an earlier Centering(TRUE) or UsePreviousPoint(TRUE) does not
    // outlast the x argument. If that is not a number, the x of the previous message stays.
    template_.centred = 0;
    template_.usePreviousPoint = 0;
    int32_t value = 0;
    if (token == "*") {
        template_.x = 0;
        template_.centred = 1;
    } else if (token == "+") {
        template_.x = 0;
        template_.usePreviousPoint = 1;
    } else if (ReadNumber(token, &value)) {
        template_.x = value;
    }
}

void SubtitleScript::ReadText(const std::string& token, bool quoted) {
    if (!quoted) {
        Error("LINE %d: The parameter \"%s\" has to be strings.", token.c_str());
        return;
    }
    if (statement_->keyword == Keyword::Font) {
        // The face field holds at most 31 bytes.
        char* face = settings_->font.faceName;
        size_t n = std::min(token.size(), sizeof settings_->font.faceName - 1);
        std::memcpy(face, token.data(), n);
        face[n] = 0;
        return;
    }
    // The text is the last value in both message forms, so x, y and the display time are already
    // in the template; the ")" is checked only afterwards.
    AppendMessage(token);
}

void SubtitleScript::AppendMessage(const std::string& text) {
    // Past the limit messages are dropped without an error. Only the fixed overhead is tested, not
    // the text; "Hello" then adds 112 + 6 = 118 to the total.
    if (total_ + kMessageOverhead > kMessageMemoryLimit) return;
    messages_.push_back(SubtitleMessage{template_, text});
    total_ += kMessageOverhead + uint32_t(text.size() + 1);
}

// The value arguments of each keyword, in order.
void SubtitleScript::Store(int index, int32_t value) {
    // Template values stay in force until changed again, so a message also inherits what earlier
    // statements set.
    SubtitleTemplate& t = template_;
    MovieSettings& s = *settings_;
    auto pick = [index](int32_t& first, int32_t& second) -> int32_t& { return index == 0 ? first : second; };
    // The four numbers are left, top, width and height, not two corners; the mask keeps the index
    // inside the array.
    auto rect = [index](DisplayRect& r) -> int32_t& {
        int32_t* fields[] = {&r.left, &r.top, &r.width, &r.height};
        return *fields[index & 3];
    };
    switch (statement_->keyword) {
    case Keyword::Time:
        t.startTime = value;
        break;
    case Keyword::Message:
        t.y = value;
        break;  // the x has a form of its own
    case Keyword::DefaultTextColor:
        t.color = value;
        break;
    case Keyword::DisplayingTime:
        t.displayTime = value;
        break;
    case Keyword::Centering:
        t.centred = value;
        break;
    case Keyword::ScrollX:
        pick(t.scrollXIn, t.scrollXOut) = value;
        break;
    case Keyword::ScrollXTime:
        pick(t.scrollXTimeIn, t.scrollXTimeOut) = value;
        break;
    case Keyword::LeftToRightScroll:
        pick(t.leftToRightIn, t.leftToRightOut) = value;
        break;
    case Keyword::ScrollY:
        pick(t.scrollYIn, t.scrollYOut) = value;
        break;
    case Keyword::ScrollYTime:
        pick(t.scrollYTimeIn, t.scrollYTimeOut) = value;
        break;
    case Keyword::TopToBottomScroll:
        pick(t.topToBottomIn, t.topToBottomOut) = value;
        break;
    case Keyword::BackGroundColor:
        AsInt(s.backgroundColor) = value;
        break;
    case Keyword::AbsoluteTextPoint:
        pick(s.textX, s.textY) = value;
        break;
    case Keyword::Font:
        pick(s.font.width, s.font.height) = value;
        break;  // after the face
    case Keyword::AdjustCenteringPoint:
        pick(t.adjustX, t.adjustY) = value;
        break;
    case Keyword::WindowSize:
        pick(s.areaWidth, s.areaHeight) = value;
        break;
    case Keyword::DisplayingRect:
        rect(s.rect1) = value;
        break;
    case Keyword::DisplayingRect2:
        rect(s.rect2) = value;
        break;
    case Keyword::FlashMessageTime:
        t.flashTime = value;
        break;
    case Keyword::FlashColor:
        t.flashColor = value;
        break;
    case Keyword::FontItalic:
        s.font.italic = uint8_t(value);
        break;
    case Keyword::FontUnderline:
        s.font.underline = uint8_t(value);
        break;
    case Keyword::FontStrikeOut:
        s.font.strikeOut = uint8_t(value);
        break;
    case Keyword::FontWeight:
        s.font.weight = value;
        break;
    case Keyword::FontEscapement:
        s.font.escapement = value;
        break;
    case Keyword::FontCharSet:
        s.font.charSet = uint8_t(value);
        break;
    case Keyword::WindowBackGroundColor:
        AsInt(s.windowBackgroundColor) = value;
        break;
    case Keyword::UsePreviousPoint:
        t.usePreviousPoint = value;
        break;
    case Keyword::MessageT:
        // The display time goes into the template, so plain Message statements after this one use
        // it as well.
        pick(t.displayTime, t.y) = value;
        break;  // the x and text have forms of their own
    case Keyword::FlashColorT:
        pick(t.flashTime, t.flashColor) = value;
        break;
    case Keyword::AdjustMovieWindowPoint:
        pick(s.videoDx, s.videoDy) = value;
        break;
    // Its form "()" has no value argument, so Store is not called for it.
    case Keyword::StartMovie:
        break;
    }
}
