// The Kamenicky code page table and the UTF-8 conversion through it.
#include "screens/kamenicky.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace iq {
namespace {

TEST(KamenickyTest, EveryByteHasItsOwnCodePointAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t cp = KamenickyCodePoint(byte);
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a code point";
    EXPECT_EQ(KamenickyByte(cp), byte) << "byte " << b;
  }
}

TEST(KamenickyTest, LowerHalfIsAscii) {
  for (int b = 0; b < 128; ++b)
    EXPECT_EQ(KamenickyCodePoint(static_cast<unsigned char>(b)), char32_t(b));
}

TEST(KamenickyTest, TheAccentedLettersOfTheTextsHaveTheirBytes) {
  struct Case {
    const char* utf8;
    int byte;
  };
  const Case cases[] = {
      {"ů", 150},
      {"ý", 152},
      {"á", 160},
      {"í", 161},
      {"ó", 162},
      {"ú", 163},
      {"é", 130},
      {"ž", 145},
      {"š", 168},
      {"č", 135},
      {"ň", 164},
      {"ř", 169},
      {"ě", 136},
      // Upper-case letters and ď, ť, which the texts do not use.
      {"Č", 0x80},
      {"ď", 0x83},
      {"Ř", 0x9E},
      {"ť", 0x9F},
      {"Ů", 0xA6},
      {"Ž", 0x92},
      // Code page 437 kept from 0xB0 on.
      {"░", 0xB0},
      {"█", 0xDB},
      {"ß", 0xE1},
      {"■", 0xFE},
      {"\u00A0", 0xFF},
  };
  for (const Case& c : cases) {
    const std::string bytes = Kamenicky(c.utf8);
    ASSERT_EQ(bytes.size(), 1u) << c.utf8;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte) << c.utf8;
  }
}

TEST(KamenickyTest, TextsConvertByteForByteAndBack) {
  const std::string text = Kamenicky("Opravdu skončit ? ");
  ASSERT_EQ(text.size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>(text[12]), 135);  // č is the 13th character
  EXPECT_EQ(text.substr(0, 12), "Opravdu skon");

  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  EXPECT_EQ(KamenickyToUtf8(Kamenicky(czech)), czech);
  EXPECT_EQ(Kamenicky(""), "");
}

TEST(KamenickyTest, CharactersOutsideTheCodePageAndBadUtf8Throw) {
  for (const char* bad : {"€", "ő", "Ł", "😀", "\xC3", "\x80", "a\xE2\x82"}) {
    EXPECT_THROW(Kamenicky(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace iq
