// Conversions between the GBK texts of the program and Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

// Bytes that do not convert are left out.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// False when the text is not UTF-8 or holds a character that GBK lacks.
bool Utf8ToGbkExactly(std::string_view utf8, std::string* gbk);

// The code point of one GBK character (one byte when `second` is 0); 0 when it is none.
uint32_t GbkToCodePoint(uint8_t first, uint8_t second);

}  // namespace platform::detail
