// Every ProgramState field by its name, for the replay tool's `state` (all
// fields as JSON) and `until` (run until one field has a value). Texts are
// reported as UTF-8, converted from the program's Kamenicky bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "state/program_state.h"

namespace iq {

enum class FieldKind { kInteger, kReal, kText };

using FieldValue = std::variant<int64_t, double, std::string>;

struct StateField {
  std::string_view name;  // as ProgramState names it; "AnswerCursor.column" for a word
  FieldKind kind;
  FieldValue (*read)(const ProgramState&);
};

// All fields, in the order of ProgramState.
std::span<const StateField> StateFields();
const StateField* FindStateField(std::string_view name);

// A value written in a script for `field`: a whole number, a real number or
// any text, by the field's kind. Nothing when the text is no such value.
std::optional<FieldValue> ParseFieldValue(const StateField& field, std::string_view text);

// A value as JSON: numbers as numbers, texts as strings.
std::string FieldValueJson(const FieldValue& value);

// Members appended after the fields: a name and its value already as JSON.
using JsonMember = std::pair<std::string_view, std::string>;

// The whole state as one JSON object, a member a line, the AnswerCursor's two
// words as a nested object, followed by `extra`.
std::string StateJson(const ProgramState& program_state, std::span<const JsonMember> extra);

}  // namespace iq
