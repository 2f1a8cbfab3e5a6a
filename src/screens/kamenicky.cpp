// The Kamenicky code page: ASCII in the lower half; in the upper half the
// Czech and Slovak letters in 0x80..0xAF, each placed where code page 437 has
// a similar-looking glyph, and code page 437's box drawing and symbols from
// 0xB0 on.
#include "screens/kamenicky.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace iq {
namespace {

constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80: Č ü é ď ä Ď Ť č ě Ě Ĺ Í ľ ĺ Ä Á
    0x010C,
    0x00FC,
    0x00E9,
    0x010F,
    0x00E4,
    0x010E,
    0x0164,
    0x010D,
    0x011B,
    0x011A,
    0x0139,
    0x00CD,
    0x013E,
    0x013A,
    0x00C4,
    0x00C1,
    // 0x90: É ž Ž ô ö Ó ů Ú ý Ö Ü Š Ľ Ý Ř ť
    0x00C9,
    0x017E,
    0x017D,
    0x00F4,
    0x00F6,
    0x00D3,
    0x016F,
    0x00DA,
    0x00FD,
    0x00D6,
    0x00DC,
    0x0160,
    0x013D,
    0x00DD,
    0x0158,
    0x0165,
    // 0xA0: á í ó ú ň Ň Ů Ô š ř ŕ Ŕ ¼ § « »
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x0148,
    0x0147,
    0x016E,
    0x00D4,
    0x0161,
    0x0159,
    0x0155,
    0x0154,
    0x00BC,
    0x00A7,
    0x00AB,
    0x00BB,
    // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// The whole code page, byte -> code point.
constexpr std::array<char32_t, 256> kCodePage = [] {
  std::array<char32_t, 256> page{};
  for (std::size_t b = 0; b < 128; ++b) page[b] = static_cast<char32_t>(b);
  for (std::size_t b = 0; b < 128; ++b) page[128 + b] = kUpperHalf[b];
  return page;
}();

// Decodes the code point that starts at `pos` and moves `pos` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length = 1;
  char32_t cp = lead;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07u;
  } else if (lead >= 0xE0) {
    length = 3;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0x80) {
    throw std::invalid_argument("Kamenicky: invalid UTF-8 lead byte");
  }
  if (pos + length > text.size()) throw std::invalid_argument("Kamenicky: truncated UTF-8");
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0u) != 0x80u) throw std::invalid_argument("Kamenicky: invalid UTF-8");
    cp = (cp << 6) | (next & 0x3Fu);
  }
  pos += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  const auto put = [&](char32_t v) { out.push_back(static_cast<char>(v)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<unsigned char> KamenickyByte(char32_t code_point) {
  for (std::size_t b = 0; b < kCodePage.size(); ++b) {
    if (kCodePage[b] == code_point) return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}

char32_t KamenickyCodePoint(unsigned char byte) { return kCodePage[byte]; }

std::string Kamenicky(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    const std::optional<unsigned char> byte = KamenickyByte(cp);
    if (!byte) {
      std::string shown;
      AppendUtf8(shown, cp);
      throw std::invalid_argument("Kamenicky: no byte for \"" + shown + "\"");
    }
    bytes.push_back(static_cast<char>(*byte));
  }
  return bytes;
}

std::string KamenickyToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendUtf8(utf8, KamenickyCodePoint(static_cast<unsigned char>(c)));
  return utf8;
}

}  // namespace iq
