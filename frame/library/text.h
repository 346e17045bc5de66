#pragma once
// Texts are UTF-8; widths and positions of the library count characters, not bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

std::size_t charCount(std::string_view s);
// Characters [from, from + n) (from counted from 0).
std::string charSub(std::string_view s, std::size_t from, std::size_t n = std::string::npos);
// Blank-padded on the right or cut to exactly n characters.
std::string fitChars(std::string_view s, std::size_t n);
std::string trim(std::string_view s);
std::string rtrimText(std::string_view s);
// ASCII letters only; accented letters stay as they are.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// UTF-8 <-> Windows-1252, for the file formats that declare that code page.
std::string toCp1252(std::string_view utf8);
std::string fromCp1252(std::string_view bytes);
// UTF-8 -> code page 850, the character set Lotus worksheets carry (LMBCS group 1).
std::string toCp850(std::string_view utf8);

}  // namespace frame
