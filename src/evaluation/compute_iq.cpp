// The IQ from the score and the age: one byte of the result table
// "tabvys.iqc" at the row of the score and the column of the age, corrected
// for ages of 16 and above.
#include "evaluation/compute_iq.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/files.h"
#include "question/read_code.h"
#include "state/program_state.h"

namespace iq {
namespace {

constexpr const char* kScoreTableFile = "tabvys.iqc";
constexpr int kRowLength = 13;  // bytes per score row, AgeColumn 0..12

struct AgeColumnRow {
  double age;
  int16_t column;
};
// Each age is matched exactly; 13.5, 14.0 and 15.0 share column 11.
constexpr std::array<AgeColumnRow, 14> kAgeColumns = {{
    {8.0, 0},
    {8.5, 1},
    {9.0, 2},
    {9.5, 3},
    {10.0, 4},
    {10.5, 5},
    {11.0, 6},
    {11.5, 7},
    {12.0, 8},
    {12.5, 9},
    {13.0, 10},
    {13.5, 11},
    {14.0, 11},
    {15.0, 11},
}};
constexpr double kAdultAge = 16.0;  // column 12, and the age correction
constexpr int16_t kAdultColumn = 12;

struct AgeBand {
  double upTo;  // the band holds the ages above the previous band up to this one
  int divisor;
};
// The age correction, for ages of 16 and above.
constexpr std::array<AgeBand, 8> kAgeBands = {{
    {30.0, 100},
    {35.0, 97},
    {40.0, 94},
    {45.0, 89},
    {50.0, 81},
    {55.0, 75},
    {60.0, 69},
    // Above 60 the divisor of the band before is kept: a smaller one would
    // double the IQ of every older person.
    {std::numeric_limits<double>::infinity(), 69},
}};

// Leading blanks skipped, the rest a decimal number in full; otherwise 0.
double AgeFromText(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0') return 0.0;
  return value;
}

int DivisorFor(double age) {
  for (const AgeBand& band : kAgeBands) {
    if (age <= band.upTo) return band.divisor;
  }
  return kAgeBands.back().divisor;
}

std::string RightAligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

}  // namespace

void ComputeIq() {
  // 1. Age.
  const double age = AgeFromText(state.ageText);
  // 2. Column; an age matching no rule leaves AgeColumn as it was.
  for (const AgeColumnRow& row : kAgeColumns) {
    if (age == row.age) state.AgeColumn = row.column;
  }
  if (age >= kAdultAge) state.AgeColumn = kAdultColumn;
  // 3. A run without a right answer is read from row 1, the table having no
  //    row 0; the score itself stays 0, so the summary shows what happened.
  const int row = state.score > 0 ? state.score : 1;
  // 4. Position, counted from 1.
  const int position = kRowLength * row + state.AgeColumn - (kRowLength - 1);
  // 5. Reading, from the start of the file without seeking.
  FileChannel& table = QuestionChannel();
  table.Open(kScoreTableFile);
  for (int i = 0; i < position; ++i) ReadCode();
  state.tableValue = state.lastCode;
  table.Close();
  // 6. Correction.
  if (age < kAdultAge) {
    state.iq = state.tableValue;
  } else {
    state.iq = static_cast<int16_t>(100 * state.tableValue / DivisorFor(age));
  }
  // 7. Texts.
  state.iqText = RightAligned(state.iq, 3);
  state.errorsText = RightAligned(kQuestionCount - state.score, 2);
  state.correctText = RightAligned(state.score, 2);
}

}  // namespace iq
