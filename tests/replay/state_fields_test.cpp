// The table of ProgramState fields: names, values, kinds and the JSON of the
// whole state.
#include "replay/state_fields.h"

#include <gtest/gtest.h>

#include <set>

#include "screens/kamenicky.h"

namespace iq {
namespace {

// A state in which every field holds a value of its own.
ProgramState DistinctState() {
  ProgramState s;
  s.keepRunning = 1;
  s.score = 2;
  s.questionNumber = 3;
  s.questionNumberText = "3";
  s.graphDriver = 9;
  s.graphMode = 1;
  s.colorDisplay = 4;
  s.quitSaveSize = 40006;
  s.correctAnswer = 5;
  s.answerCount = 6;
  s.lastCode = 227;
  s.AnswerCursor = {7, 8};
  s.cursorCell = 10;
  s.blinkPhase = 11;
  s.ClockText = "09:01:02";
  s.lastSecond = 12;
  s.age = 25.5;
  s.ageText = "25.5";
  s.AgeColumn = 13;
  s.tableValue = 14;
  s.iq = 115;
  s.iqText = "115";
  s.errorsText = "21";
  s.correctText = "39";
  s.IqCategory = 16;
  s.categoryLabel = Kamenicky("nadprůměrný");
  s.menuChoice = 17;
  s.lastByte = 18;
  s.lastKey = 19;
  return s;
}

TEST(StateFields, EveryFieldReadsItsOwnMember) {
  const ProgramState s = DistinctState();
  struct Case {
    std::string_view name;
    FieldValue value;
  };
  const Case cases[] = {
      {"keepRunning", int64_t{1}},
      {"score", int64_t{2}},
      {"questionNumber", int64_t{3}},
      {"questionNumberText", std::string("3")},
      {"graphDriver", int64_t{9}},
      {"graphMode", int64_t{1}},
      {"colorDisplay", int64_t{4}},
      {"quitSaveSize", int64_t{40006}},  // unsigned 16-bit: not negative
      {"correctAnswer", int64_t{5}},
      {"answerCount", int64_t{6}},
      {"lastCode", int64_t{227}},  // a byte: not negative
      {"AnswerCursor.column", int64_t{7}},
      {"AnswerCursor.row", int64_t{8}},
      {"cursorCell", int64_t{10}},
      {"blinkPhase", int64_t{11}},
      {"ClockText", std::string("09:01:02")},
      {"lastSecond", int64_t{12}},
      {"age", 25.5},
      {"ageText", std::string("25.5")},
      {"AgeColumn", int64_t{13}},
      {"tableValue", int64_t{14}},
      {"iq", int64_t{115}},
      {"iqText", std::string("115")},
      {"errorsText", std::string("21")},
      {"correctText", std::string("39")},
      {"IqCategory", int64_t{16}},
      {"categoryLabel", std::string("nadprůměrný")},  // as UTF-8
      {"menuChoice", int64_t{17}},
      {"lastByte", int64_t{18}},
      {"lastKey", int64_t{19}},
  };
  ASSERT_EQ(StateFields().size(), std::size(cases));
  for (const Case& c : cases) {
    const StateField* field = FindStateField(c.name);
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(field->read(s), c.value) << c.name;
  }
  EXPECT_EQ(FindStateField("AnswerCursor"), nullptr);
  EXPECT_EQ(FindStateField("Score"), nullptr);  // names are exact
}

TEST(StateFields, KindsMatchTheValuesRead) {
  std::set<std::string_view> names;
  for (const StateField& field : StateFields()) {
    EXPECT_TRUE(names.insert(field.name).second) << "twice: " << field.name;
    const FieldValue value = field.read(ProgramState{});
    const std::size_t expected_index = field.kind == FieldKind::kInteger ? 0
                                       : field.kind == FieldKind::kReal  ? 1
                                                                         : 2;
    EXPECT_EQ(value.index(), expected_index) << field.name;
  }
}

TEST(StateFields, ParseFieldValueByKind) {
  const StateField& score = *FindStateField("score");
  const StateField& age = *FindStateField("age");
  const StateField& text = *FindStateField("ageText");
  EXPECT_EQ(ParseFieldValue(score, "42"), FieldValue{int64_t{42}});
  EXPECT_EQ(ParseFieldValue(score, "-1"), FieldValue{int64_t{-1}});
  EXPECT_FALSE(ParseFieldValue(score, "4.2"));
  EXPECT_FALSE(ParseFieldValue(score, "42x"));
  EXPECT_FALSE(ParseFieldValue(score, ""));
  EXPECT_EQ(ParseFieldValue(age, "8"), FieldValue{8.0});
  EXPECT_EQ(ParseFieldValue(age, "150.0"), FieldValue{150.0});
  EXPECT_FALSE(ParseFieldValue(age, "old"));
  EXPECT_EQ(ParseFieldValue(text, " 8.0"), FieldValue{std::string(" 8.0")});
}

TEST(StateFields, JsonOfValues) {
  EXPECT_EQ(FieldValueJson(int64_t{-7}), "-7");
  EXPECT_EQ(FieldValueJson(25.5), "25.5");
  EXPECT_EQ(FieldValueJson(8.0), "8");
  EXPECT_EQ(FieldValueJson(std::string("a\"b\\c")), R"("a\"b\\c")");
  EXPECT_EQ(FieldValueJson(std::string("\x1a\n")), R"("\u001a\u000a")");
  EXPECT_EQ(FieldValueJson(std::string("průměr")), "\"průměr\"");
}

TEST(StateFields, WholeStateAsJson) {
  const JsonMember extra[] = {{"virtualMs", "1500"}, {"graphicsActive", "true"}};
  const std::string json = StateJson(DistinctState(), extra);
  EXPECT_EQ(json.substr(0, 20), "{\n  \"keepRunning\": 1");
  EXPECT_NE(json.find(",\n  \"AnswerCursor\": {\"column\": 7, \"row\": 8},\n  \"cursorCell\": 10,"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\n  \"categoryLabel\": \"nadprůměrný\",\n"), std::string::npos) << json;
  EXPECT_NE(json.find("\n  \"age\": 25.5,\n"), std::string::npos) << json;
  EXPECT_NE(
      json.find("\n  \"lastKey\": 19,\n  \"virtualMs\": 1500,\n  \"graphicsActive\": true\n}\n"),
      std::string::npos)
      << json;
  // One member a line: the fields (the cursor's two as one) and the extras.
  const auto lines = std::count(json.begin(), json.end(), '\n');
  EXPECT_EQ(lines, static_cast<long>(StateFields().size() - 1 + std::size(extra) + 2));
}

}  // namespace
}  // namespace iq
