// ComputeIq: the byte of the score table at the row of the score and the
// column of the age, the age correction and the three texts.
#include "evaluation/compute_iq.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/run/run_files.h"
#include "platform/files.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

class ComputeIqTest : public test::MachineTest {
 protected:
  // A full table of 1s with `stored` at `offset`.
  void WriteTableWith(int offset, int stored) {
    std::string table(780, '\1');
    table[static_cast<std::size_t>(offset)] = static_cast<char>(stored);
    test::WriteBytes("tabvys.iqc", table);
  }
};

struct IqCase {
  int score;
  const char* ageText;
  int offset;  // where the byte read lies
  int stored;  // the byte stored there
  int column;
  int iq;
  const char* iqText;
  const char* errorsText;
  const char* correctText;
};

constexpr IqCase kIqCases[] = {
    // The worked example: column 12, p = 585, 11,000 / 97 truncated.
    {45, "35.0", 584, 110, 12, 113, "113", "15", "45"},
    // No right answer: row 1 is read, the score stays 0.
    {0, "18.0", 12, 90, 12, 90, " 90", "60", " 0"},
    {0, "8.0", 0, 90, 0, 90, " 90", "60", " 0"},
    {60, "16.0", 779, 100, 12, 100, "100", " 0", "60"},
    {1, "8.0", 0, 95, 0, 95, " 95", "59", " 1"},
    // 13.5, 14.0 and 15.0 share column 11 and are not corrected.
    {10, "13.5", 128, 120, 11, 120, "120", "50", "10"},
    {10, "14.0", 128, 120, 11, 120, "120", "50", "10"},
    {10, "15.0", 128, 120, 11, 120, "120", "50", "10"},
    // The bands, at both ends, with a table value of 100.
    {7, "16.0", 90, 100, 12, 100, "100", "53", " 7"},
    {7, "30.0", 90, 100, 12, 100, "100", "53", " 7"},
    {7, "31.0", 90, 100, 12, 103, "103", "53", " 7"},
    {7, "35.0", 90, 100, 12, 103, "103", "53", " 7"},
    {7, "36.0", 90, 100, 12, 106, "106", "53", " 7"},
    {7, "40.0", 90, 100, 12, 106, "106", "53", " 7"},
    {7, "41.0", 90, 100, 12, 112, "112", "53", " 7"},
    {7, "45.0", 90, 100, 12, 112, "112", "53", " 7"},
    {7, "46.0", 90, 100, 12, 123, "123", "53", " 7"},
    {7, "50.0", 90, 100, 12, 123, "123", "53", " 7"},
    {7, "51.0", 90, 100, 12, 133, "133", "53", " 7"},
    {7, "55.0", 90, 100, 12, 133, "133", "53", " 7"},
    {7, "56.0", 90, 100, 12, 144, "144", "53", " 7"},
    {7, "60.0", 90, 100, 12, 144, "144", "53", " 7"},
    // Above 60 the last band's divisor 69 goes on.
    {7, "61.0", 90, 100, 12, 144, "144", "53", " 7"},
    {7, "150.0", 90, 255, 12, 369, "369", "53", " 7"},
    // Table value 0, and a stored 227 read as 27.
    {30, "18.0", 389, 0, 12, 0, "  0", "30", "30"},
    {30, "18.0", 389, 227, 12, 27, " 27", "30", "30"},
    {30, "12.0", 385, 227, 8, 27, " 27", "30", "30"},
};

TEST_F(ComputeIqTest, ReadsTheTableAtScoreAndAgeAndCorrectsByAge) {
  for (const IqCase& c : kIqCases) {
    SCOPED_TRACE(std::string("score ") + std::to_string(c.score) + ", age " + c.ageText);
    WriteTableWith(c.offset, c.stored);
    state.score = static_cast<int16_t>(c.score);
    state.ageText = c.ageText;
    const test::RunResult result = Run(ComputeIq);
    ASSERT_TRUE(result.returned);
    EXPECT_EQ(state.AgeColumn, c.column);
    EXPECT_EQ(state.tableValue, c.stored == 227 ? 27 : c.stored);
    EXPECT_EQ(state.iq, c.iq);
    EXPECT_EQ(state.iqText, c.iqText);
    EXPECT_EQ(state.errorsText, c.errorsText);
    EXPECT_EQ(state.correctText, c.correctText);
    EXPECT_EQ(state.score, c.score);
    EXPECT_FALSE(QuestionChannel().IsOpen()) << "the table file is closed again";
  }
}

// Every age the entry can give below 16 has its own column or shares 11.
TEST_F(ComputeIqTest, EveryChildAgeReadsItsColumn) {
  const struct {
    const char* ageText;
    int column;
  } kColumns[] = {{"8.0", 0},   {"8.5", 1},   {"9.0", 2},   {"9.5", 3},   {"10.0", 4},
                  {"10.5", 5},  {"11.0", 6},  {"11.5", 7},  {"12.0", 8},  {"12.5", 9},
                  {"13.0", 10}, {"13.5", 11}, {"14.0", 11}, {"15.0", 11}, {"16.0", 12},
                  {"17.0", 12}, {"99.0", 12}};
  for (const auto& c : kColumns) {
    SCOPED_TRACE(c.ageText);
    const int offset = 13 * (20 - 1) + c.column;
    WriteTableWith(offset, 77);
    state.score = 20;
    state.ageText = c.ageText;
    ASSERT_TRUE(Run(ComputeIq).returned);
    EXPECT_EQ(state.AgeColumn, c.column);
    EXPECT_EQ(state.tableValue, 77);
  }
}

TEST_F(ComputeIqTest, ReadsPastTheEndOfAShortTableGive26) {
  test::WriteBytes("tabvys.iqc", std::string(10, '\x50'));
  state.score = 1;
  state.ageText = "9.5";  // offset 3, inside the file
  ASSERT_TRUE(Run(ComputeIq).returned);
  EXPECT_EQ(state.tableValue, 0x50);

  state.score = 1;
  state.ageText = "18.0";  // offset 12, past the end
  ASSERT_TRUE(Run(ComputeIq).returned);
  EXPECT_EQ(state.tableValue, 26);
  EXPECT_EQ(state.iqText, " 26");

  test::WriteBytes("tabvys.iqc", "");
  state.score = 60;
  ASSERT_TRUE(Run(ComputeIq).returned);
  EXPECT_EQ(state.tableValue, 26);
}

// The table is read byte by byte with ReadCode: a stored 26 (the text end
// mark) before the position is an ordinary value and does not end the
// reading; only a read past the physical end gives 26.
TEST_F(ComputeIqTest, StoredTwentySixesBeforeThePositionAreOrdinaryBytes) {
  const struct {
    int score;
    const char* ageText;
    int offset;
  } kCases[] = {{60, "18.0", 779}, {1, "8.5", 1}, {30, "45.0", 389}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.ageText);
    std::string table(780, '\x1a');
    table[static_cast<std::size_t>(c.offset)] = static_cast<char>(200);
    test::WriteBytes("tabvys.iqc", table);
    state.score = static_cast<int16_t>(c.score);
    state.ageText = c.ageText;
    ASSERT_TRUE(Run(ComputeIq).returned);
    EXPECT_EQ(state.tableValue, 200);
  }
}

TEST_F(ComputeIqTest, MissingTableEndsWithRunTimeError2) {
  state.score = 30;
  state.ageText = "18.0";
  const test::RunResult result = Run(ComputeIq);
  ASSERT_TRUE(result.ended.has_value());
  EXPECT_EQ(result.ended->code, 2);
  EXPECT_EQ(result.ended->message, "Runtime error 002 at open tabvys.iqc.");
  EXPECT_EQ(result.ended->stream, ProgramEnd::Stream::kStderr);
  EXPECT_TRUE(state.iqText.empty());
}

}  // namespace
}  // namespace iq
