// Which screen the program says it shows, through a whole run: each screen
// as it begins to take keys, the wipes between them, the quit dialog over a
// screen and the screen again after it.
#include "platform/screen_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/run/input_script.h"
#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

// Every change, with what the program had reached when it came.
struct Change {
  std::string kind;
  int16_t question;
};
std::vector<Change> changes;

void Record(ScreenKind kind) {
  changes.push_back({std::string(ScreenKindName(kind)), state.questionNumber});
}

class ScreenKindTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    changes.clear();
    SetScreenObserver(Record);
  }
  void TearDown() override {
    SetScreenObserver(nullptr);
    MachineTest::TearDown();
  }
};

std::vector<std::string> Kinds() {
  std::vector<std::string> kinds;
  for (const Change& c : changes) kinds.push_back(c.kind);
  return kinds;
}

// With the program's own data: every question's layout wipes the screen.
TEST_F(ScreenKindTest, AWholeRunNamesEachScreenAsItTakesKeys) {
  for (const auto& file : std::filesystem::directory_iterator(test::SourceDir() / "data")) {
    CopyDataFile(file.path().filename().string());
  }
  test::InputScript script(host);
  script.Key(kKeyEnter);        // title
  script.Key(kKeyEnter);        // age
  script.Keys({kKeyEsc, 'n'});  // the dialog over question 1
  for (int q = 1; q <= 60; ++q) script.Key(kKeyEnter);
  script.Keys({kKeyEsc, 'N', kKeyEnter});  // the dialog over the summary
  script.Key(kKeyEnter);                   // category table
  script.Extended(kScanDown);
  script.Key(kKeyEnter);  // menu item 2
  int exit_code = -1;
  Run([&] { exit_code = RunProgram(host); }, 900'000);
  ASSERT_TRUE(script.Done()) << "stopped after step " << script.StepsDone();
  ASSERT_EQ(exit_code, 0);

  std::vector<std::string> expected = {"title", "busy", "age", "busy", "question", "quit"};
  for (int q = 1; q <= 60; ++q) {
    if (q > 1) expected.insert(expected.end(), {"busy", "question"});
    if (q == 1) expected.push_back("question");
  }
  expected.insert(expected.end(),
                  {"busy", "summary", "quit", "summary", "busy", "categories", "busy", "menu"});
  EXPECT_EQ(Kinds(), expected);

  // Each question is named once its selection runs, in order.
  int question = 0;
  for (const Change& c : changes) {
    if (c.kind != "question") continue;
    if (question == 1 && c.question == 1) continue;  // back from the dialog
    EXPECT_EQ(c.question, ++question);
  }
  EXPECT_EQ(question, 60);
}

// The dialog's A ends the program from inside; what showed before the dialog
// is what the page sees last, and a reset of the machine shows nothing.
TEST_F(ScreenKindTest, TheDialogGivesBackItsScreenAlsoWhenItEndsTheProgram) {
  test::WriteRunFiles();
  test::InputScript script(host);
  script.Keys({kKeyEsc, 'a'});
  int exit_code = -1;
  Run([&] { exit_code = RunProgram(host); }, 60'000);
  ASSERT_EQ(exit_code, 0);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"title", "quit", "title"}));
  EXPECT_EQ(CurrentScreen(), ScreenKind::kTitle);
  ResetMachine();
  EXPECT_EQ(CurrentScreen(), ScreenKind::kNone);
  EXPECT_EQ(changes.size(), 3u) << "a reset tells no one";
}

TEST(ScreenKindNames, EveryKindHasItsOwnName) {
  std::vector<std::string> names;
  for (int k = 0; k <= static_cast<int>(ScreenKind::kBusy); ++k) {
    const std::string name(ScreenKindName(static_cast<ScreenKind>(k)));
    EXPECT_FALSE(name.empty());
    for (const std::string& other : names) EXPECT_NE(name, other);
    names.push_back(name);
  }
}

}  // namespace
}  // namespace iq
