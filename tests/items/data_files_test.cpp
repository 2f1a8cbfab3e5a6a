// The committed question files data/N.iqc: each is what tools/make-questions
// makes of its description in content/questions (same bytes), each passes
// the linter, and once content describes all sixty items there are exactly
// the sixty files 1.iqc ... 60.iqc, none left over from an item that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "iqc/question_code.h"
#include "mkquestions/item_description.h"
#include "mkquestions/question_build.h"
#include "support/harness.h"

namespace iq::mkq {
namespace {

constexpr int kTestItems = 60;

std::filesystem::path DataFile(int number) {
  return test::SourceDir() / "data" / (std::to_string(number) + ".iqc");
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<ItemDescription> Described() {
  return ReadItemFolder(test::SourceDir() / "content" / "questions");
}

// The numbered question files in data/ (N.iqc for any decimal N).
std::set<int> NumberedDataFiles() {
  std::set<int> numbers;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() / "data")) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".iqc" || stem.empty() ||
        stem.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    numbers.insert(std::stoi(stem));
  }
  return numbers;
}

TEST(DataFilesTest, EveryDescribedItemRegeneratesToItsCommittedBytes) {
  const std::vector<ItemDescription> items = Described();
  ASSERT_FALSE(items.empty());
  for (const ItemDescription& item : items) {
    const int number = Number(item);
    const std::optional<std::vector<uint8_t>> committed = ReadBytes(DataFile(number));
    ASSERT_TRUE(committed) << DataFile(number) << " is missing: run tools/make-questions";
    EXPECT_EQ(BuildQuestion(item).Bytes(), *committed)
        << number << ".iqc differs from its description: run tools/make-questions";
  }
}

TEST(DataFilesTest, EveryQuestionFilePassesTheLinter) {
  const std::set<int> numbers = NumberedDataFiles();
  ASSERT_FALSE(numbers.empty());
  for (const int number : numbers) {
    const std::vector<uint8_t> bytes = ReadBytes(DataFile(number)).value();
    for (const qcode::Finding& finding : qcode::Lint(bytes)) {
      EXPECT_NE(finding.severity, qcode::Severity::kError)
          << qcode::FormatFinding(std::to_string(number) + ".iqc", finding);
    }
  }
}

TEST(DataFilesTest, EveryQuestionFileHasItsDescription) {
  std::set<int> described;
  for (const ItemDescription& item : Described()) described.insert(Number(item));
  for (const int number : NumberedDataFiles()) {
    EXPECT_TRUE(described.contains(number)) << number << ".iqc has no description";
  }
}

// Checked once content describes sixty items: the program reads 1.iqc to
// 60.iqc, so those and no others.
TEST(DataFilesTest, SixtyItemsMakeExactlyTheSixtyFiles) {
  const std::vector<ItemDescription> items = Described();
  if (items.size() < static_cast<size_t>(kTestItems)) {
    GTEST_SKIP() << "content describes " << items.size() << " of the 60 items";
  }
  std::set<int> expected;
  for (int n = 1; n <= kTestItems; ++n) expected.insert(n);
  EXPECT_EQ(NumberedDataFiles(), expected);
}

// The linter as this test uses it refuses a damaged copy of a real file.
TEST(DataFilesTest, TheLinterRefusesADamagedFile) {
  std::vector<uint8_t> bytes = ReadBytes(DataFile(Number(Described().front()))).value();
  bytes[0] = 9;  // an answer outside 1..answerCount
  bool error = false;
  for (const qcode::Finding& finding : qcode::Lint(bytes)) {
    error = error || finding.severity == qcode::Severity::kError;
  }
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace iq::mkq
