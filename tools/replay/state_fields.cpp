/*
 * Binds field names to reader functions in one constant table and serves lookup, parsing and JSON
 * output from it. A caller finds an entry by name, has a script's text parsed by that entry's
 * kind, and calls its reader for the current value, which comes back in the same variant type.
 * StateJson walks the table in order and joins the readings into one object. The table is never
 * written, so no call has to precede another.
 */
#include "replay/state_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "screens/kamenicky.h"

namespace iq {
namespace {

// The member pointer is a template argument, so each instance is a plain function whose address
// fits StateField::read. The cast selects the int64_t alternative whatever the member's own width.
template <auto Member>
FieldValue Whole(const ProgramState& s) {
  return static_cast<int64_t>(s.*Member);
}
template <auto Member>
FieldValue Real(const ProgramState& s) {
  return static_cast<double>(s.*Member);
}
template <auto Member>
FieldValue Text(const ProgramState& s) {
  return KamenickyToUtf8(s.*Member);
}
FieldValue CursorColumn(const ProgramState& s) { return int64_t{s.AnswerCursor.column}; }
FieldValue CursorRow(const ProgramState& s) { return int64_t{s.AnswerCursor.row}; }

using P = ProgramState;
constexpr FieldKind kInt = FieldKind::kInteger;
constexpr FieldKind kStr = FieldKind::kText;

// The kind must agree with what the reader returns: kInteger with int64_t, kReal with double,
// kText with std::string. ParseFieldValue goes by the kind alone, so a mismatch would still
// compile.
constexpr std::array kFields = {
    StateField{"keepRunning", kInt, &Whole<&P::keepRunning>},
    StateField{"score", kInt, &Whole<&P::score>},
    StateField{"questionNumber", kInt, &Whole<&P::questionNumber>},
    StateField{"questionNumberText", kStr, &Text<&P::questionNumberText>},
    StateField{"graphDriver", kInt, &Whole<&P::graphDriver>},
    StateField{"graphMode", kInt, &Whole<&P::graphMode>},
    StateField{"colorDisplay", kInt, &Whole<&P::colorDisplay>},
    StateField{"quitSaveSize", kInt, &Whole<&P::quitSaveSize>},
    StateField{"correctAnswer", kInt, &Whole<&P::correctAnswer>},
    StateField{"answerCount", kInt, &Whole<&P::answerCount>},
    StateField{"lastCode", kInt, &Whole<&P::lastCode>},
    StateField{"AnswerCursor.column", kInt, &CursorColumn},
    StateField{"AnswerCursor.row", kInt, &CursorRow},
    StateField{"cursorCell", kInt, &Whole<&P::cursorCell>},
    StateField{"blinkPhase", kInt, &Whole<&P::blinkPhase>},
    StateField{"ClockText", kStr, &Text<&P::ClockText>},
    StateField{"lastSecond", kInt, &Whole<&P::lastSecond>},
    StateField{"age", FieldKind::kReal, &Real<&P::age>},
    StateField{"ageText", kStr, &Text<&P::ageText>},
    StateField{"AgeColumn", kInt, &Whole<&P::AgeColumn>},
    StateField{"tableValue", kInt, &Whole<&P::tableValue>},
    StateField{"iq", kInt, &Whole<&P::iq>},
    StateField{"iqText", kStr, &Text<&P::iqText>},
    StateField{"errorsText", kStr, &Text<&P::errorsText>},
    StateField{"correctText", kStr, &Text<&P::correctText>},
    StateField{"IqCategory", kInt, &Whole<&P::IqCategory>},
    StateField{"categoryLabel", kStr, &Text<&P::categoryLabel>},
    StateField{"menuChoice", kInt, &Whole<&P::menuChoice>},
    StateField{"lastByte", kInt, &Whole<&P::lastByte>},
    StateField{"lastKey", kInt, &Whole<&P::lastKey>},
};

// The text counts only if from_chars consumes it to the end: "12" gives 12, while "12x", " 12" and
// "+12" give nothing, as does a number out of the type's range.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return number;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast and be
    // escaped as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double number) {
  char digits[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same double,
  // whatever the locale. It adds no terminator, so the string is built up to result.ptr.
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  return std::string(digits, result.ptr);
}

}  // namespace

std::span<const StateField> StateFields() { return kFields; }

// The match is exact, case included, and a dotted name must be given whole. The pointer leads into
// the static table, so it stays valid while the program runs.
const StateField* FindStateField(std::string_view name) {
  const auto it = std::find_if(kFields.begin(), kFields.end(),
                               [&](const StateField& field) { return field.name == name; });
  return it == kFields.end() ? nullptr : &*it;
}

std::optional<FieldValue> ParseFieldValue(const StateField& field, std::string_view text) {
  switch (field.kind) {
    case FieldKind::kInteger:
      if (const auto number = ParseNumber<int64_t>(text)) return FieldValue{*number};
      return std::nullopt;
    case FieldKind::kReal:
      // "3" becomes the double 3.0 here. Variants are equal only when they hold the same
      // alternative, so an int64_t 3 would never equal a reading of the field.
      if (const auto number = ParseNumber<double>(text)) return FieldValue{*number};
      return std::nullopt;
    case FieldKind::kText:
      return FieldValue{std::string(text)};
  }
  return std::nullopt;
}

std::string FieldValueJson(const FieldValue& value) {
  if (const auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value)) return JsonNumber(*real);
  return JsonString(std::get<std::string>(value));
}

std::string StateJson(const ProgramState& program_state, std::span<const JsonMember> extra) {
  std::vector<std::string> members;
  for (std::size_t i = 0; i < kFields.size();) {
    const std::string_view name = kFields[i].name;
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
      members.push_back(JsonString(name) + ": " + FieldValueJson(kFields[i].read(program_state)));
      ++i;
      continue;
    }
    // The words of one group ("AnswerCursor.") follow each other in the table.
    const std::string_view prefix = name.substr(0, dot + 1);
    std::string object;
    // The first entry matches its own prefix, so i moves on at least once. With column 3 and row 5
    // the group becomes "AnswerCursor": {"column": 3, "row": 5}; entries separated in the table
    // would give two members of the same name.
    for (; i < kFields.size() && kFields[i].name.starts_with(prefix); ++i) {
      if (!object.empty()) object += ", ";
      object += JsonString(kFields[i].name.substr(prefix.size())) + ": " +
                FieldValueJson(kFields[i].read(program_state));
    }
    members.push_back(JsonString(name.substr(0, dot)) + ": {" + object + "}");
  }
  for (const auto& [name, value] : extra) members.push_back(JsonString(name) + ": " + value);
  std::string json = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    json += (i == 0 ? "\n  " : ",\n  ") + members[i];
  }
  return json + "\n}\n";
}

}  // namespace iq
