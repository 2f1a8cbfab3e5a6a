// Texts are bytes of the Kamenicky code page, the published Czech code page
// for the PC. The source keeps them readable as UTF-8 and converts them here
// through one table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace iq {

// The Kamenicky byte of a Unicode code point, if the code page has it.
std::optional<unsigned char> KamenickyByte(char32_t code_point);
// The Unicode code point of a Kamenicky byte.
char32_t KamenickyCodePoint(unsigned char byte);

// UTF-8 text to Kamenicky bytes. A character the code page lacks is a
// programming error: it throws std::invalid_argument naming it.
std::string Kamenicky(std::string_view utf8);
// Kamenicky bytes back to UTF-8 (for messages, tools and tests).
std::string KamenickyToUtf8(std::string_view bytes);

}  // namespace iq
