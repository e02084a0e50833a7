// The engine's text formatter: a printf-like interpreter with a centring
// flag '=' and the full-width digit conversions %y and %w.
//
// Arguments are typed at the call site: every integral or enum argument is
// taken as a 32-bit value, every char pointer as a text. A number conversion
// that meets a text argument (or runs out of arguments) takes 0; %s that
// meets a number (or runs out) prints an empty text, as does a null pointer.
//
// Formatting into a buffer takes its capacity (terminator included) and cuts
// on a character boundary: a two-byte character is written whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct FormatArg {
    enum Kind : uint8_t { kNone, kValue, kText };

    Kind kind = kNone;
    uint32_t value = 0;
    const char* text = nullptr;

    constexpr FormatArg() = default;
    template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr FormatArg(T v)
        : kind(kValue), value(static_cast<uint32_t>(v)) {}
    constexpr FormatArg(const char* s) : kind(kText), text(s) {}
    FormatArg(const unsigned char* s) : kind(kText), text(reinterpret_cast<const char*>(s)) {}
    constexpr FormatArg(std::nullptr_t) : kind(kText) {}
};

struct FormatArgs {
    const FormatArg* items = nullptr;
    size_t count = 0;
};

// Receives every byte the formatter produces.
struct FormatOutput {
    void (*put)(void* context, char byte) = nullptr;
    void* context = nullptr;
};

// Which conversions are known: the game's formatter, or the plain one that
// builds the fatal-error text (no %y or %w; an 'h' size prefix is skipped).
enum class FormatDialect : uint8_t { kGame, kPlain };

// The interpreter: calls output.put for every byte; returns the number of bytes.
size_t EngineFormat(FormatOutput output, const char* format, FormatArgs args,
                    FormatDialect dialect = FormatDialect::kGame);

// Formats into buffer (capacity bytes, terminator included) and terminates it.
// Returns the number of bytes written before the terminator.
size_t FormatTextArgs(char* buffer, size_t capacity, const char* format, FormatArgs args,
                      FormatDialect dialect = FormatDialect::kGame);

namespace format_detail {
template <typename... Args>
struct ArgList {
    FormatArg items[sizeof...(Args) + 1];
    explicit ArgList(const Args&... args) : items{FormatArg(args)..., FormatArg()} {}
    FormatArgs view() const { return FormatArgs{items, sizeof...(Args)}; }
};
}  // namespace format_detail

template <typename... Args>
size_t FormatText(char* buffer, size_t capacity, const char* format, const Args&... args) {
    format_detail::ArgList<Args...> list(args...);
    return FormatTextArgs(buffer, capacity, format, list.view());
}

template <size_t N, typename... Args>
size_t FormatText(char (&buffer)[N], const char* format, const Args&... args) {
    return FormatText(static_cast<char*>(buffer), N, format, args...);
}

template <typename... Args>
size_t FormatPlain(char* buffer, size_t capacity, const char* format, const Args&... args) {
    format_detail::ArgList<Args...> list(args...);
    return FormatTextArgs(buffer, capacity, format, list.view(), FormatDialect::kPlain);
}

template <size_t N, typename... Args>
size_t FormatPlain(char (&buffer)[N], const char* format, const Args&... args) {
    return FormatPlain(static_cast<char*>(buffer), N, format, args...);
}

// Runs the formatter with typed arguments into any output.
template <typename... Args>
size_t EngineFormatTo(FormatOutput output, const char* format, const Args&... args) {
    format_detail::ArgList<Args...> list(args...);
    return EngineFormat(output, format, list.view());
}
