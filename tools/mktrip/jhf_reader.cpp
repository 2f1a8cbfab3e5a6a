#include "jhf_reader.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

namespace iq::mktrip {

namespace {

constexpr size_t kNumberChars = 5;
constexpr size_t kCountChars = 3;
constexpr size_t kHeaderChars = kNumberChars + kCountChars;
constexpr char kOrigin = 'R';

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// A right-aligned decimal field, blanks in front.
int ParseField(std::string_view field, int line, const char* name) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    Fail(line, std::string("bad glyph ") + name);
  }
  return value;
}

int Coordinate(char c, int line) {
  if (c < ' ' || c > '~') Fail(line, "character outside the printable range");
  return c - kOrigin;
}

JhfGlyph DecodeRecord(int number, std::string_view pairs, int line) {
  JhfGlyph glyph;
  glyph.number = number;
  glyph.left = Coordinate(pairs[0], line);
  glyph.right = Coordinate(pairs[1], line);
  bool pen_up = true;
  for (size_t i = 2; i < pairs.size(); i += 2) {
    if (pairs[i] == ' ' && pairs[i + 1] == kOrigin) {
      pen_up = true;
      continue;
    }
    if (pen_up) glyph.strokes.emplace_back();
    pen_up = false;
    glyph.strokes.back().push_back({Coordinate(pairs[i], line), Coordinate(pairs[i + 1], line)});
  }
  return glyph;
}

}  // namespace

std::vector<JhfGlyph> ReadJhf(std::istream& in) {
  std::vector<JhfGlyph> glyphs;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty()) continue;
    const int start_line = line;
    if (text.size() < kHeaderChars) Fail(line, "record shorter than its header");
    const int number = ParseField(std::string_view(text).substr(0, kNumberChars), line, "number");
    const int count =
        ParseField(std::string_view(text).substr(kNumberChars, kCountChars), line, "pair count");
    if (count < 1) Fail(line, "a record needs at least its extents");
    const size_t wanted = 2 * static_cast<size_t>(count);
    std::string pairs = text.substr(kHeaderChars);
    while (pairs.size() < wanted && std::getline(in, text)) {
      ++line;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      pairs += text;
    }
    if (pairs.size() != wanted) {
      Fail(start_line, "record has " + std::to_string(pairs.size()) +
                           " characters of pairs, its count says " + std::to_string(wanted));
    }
    glyphs.push_back(DecodeRecord(number, pairs, start_line));
  }
  return glyphs;
}

}  // namespace iq::mktrip
