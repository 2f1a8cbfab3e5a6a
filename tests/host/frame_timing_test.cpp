// What the person sees, before and after the shared pacer and presenter:
// the whole program runs twice on a headless host whose wall clock is
// scripted (it moves only by the program's work and the host's waits), once
// paced by the previous design's rules (kept here as the reference: a look
// at the clock every millisecond of virtual time, input every 8 ms of wall
// time, a whole-frame comparison every 16.7 ms, sleeps of whole
// milliseconds while 15 ms ahead) and once by the pacer and presenter of the
// window host. On the title, the age entry, a question with its blinking
// cursor and clock, the quit dialog, the result screens and the final menu,
// the pictures that stay on the screen follow each other in the same order
// in both; the paced host shows every change within one display frame of
// its time and never before it, and answers keys no later than before. (The
// previous design showed changes up to 20 ms before their time, when the
// program had run ahead of the clock, and up to a frame after; the two are
// therefore held to within two frames of each other.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "evaluation/age_entry.h"
#include "evaluation/results.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host_in_use.h"
#include "platform/hosts/frame_presenter.h"
#include "platform/hosts/pacer.h"
#include "platform/machine.h"
#include "platform/screen_kind.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

constexpr int64_t kFrame_us = 1'000'000 / 60;

// Thrown out of the program when the script's wall time is over.
struct ScriptOver {};

// One present: when, what it showed (and the virtual time of the machine
// then), on which screen.
struct Shown {
  int64_t wall_us;
  int64_t virtual_us;
  uint64_t picture;  // the screen without the clock
  uint64_t dialog;   // the quit dialog's box alone
  ScreenKind screen;
};

// A hash of the screen's pixels in `area` but not in `left_out`, and of the
// pointer when it shows there.
uint64_t PictureOf(const MachineView& machine, const PictureArea& area,
                   const PictureArea& left_out = {}) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  const Framebuffer& screen = machine.Screen();
  const PictureArea within = Intersection(area, {0, 0, screen.width_px - 1, screen.height_px - 1});
  for (int y = within.y1; y <= within.y2; ++y) {
    for (int x = within.x1; x <= within.x2; ++x) mix(left_out.Contains(x, y) ? 0 : screen.At(x, y));
  }
  const PointerState& pointer = machine.Pointer();
  const bool shows = pointer.Visible() && area.Contains(pointer.x, pointer.y);
  mix(shows ? 1 + static_cast<uint64_t>(pointer.x) * 1000 + pointer.y : 0);
  return h;
}

constexpr PictureArea kWholeScreen{0, 0, 1 << 16, 1 << 16};
// The clock's second depends on the moment a key was read; whether the
// answer cursor shows under the quit dialog, on the blink pass that read it.
constexpr PictureArea kClock{250, 330, 314, 337};
constexpr PictureArea kDialog{220, 160, 420, 200};

// The wall clock and the keys of a script, and what was presented. Each
// hand-over takes a microsecond of wall time and its work a thousandth of
// its virtual time (the machine is far faster than the period one).
class ScriptedHost : public Host {
 public:
  ScriptedHost(std::multimap<int64_t, uint8_t> keys, int64_t end_wall_us)
      : end_wall_us_(end_wall_us), keys_(std::move(keys)) {}

  int16_t DetectedDriver() override { return 9; }
  TimeOfDay StartTime() override { return {9, 0, 0, 0}; }

  std::vector<Shown> shown;
  // For each key: from its wall time to the first present after the
  // program read the key byte.
  std::vector<int64_t> key_to_frame_us;
  // The paced host: how late and how early its presents were against the
  // time of what they showed (its first change, and all of it).
  int64_t latest_us = 0;
  int64_t earliest_us = 0;
  // The first present after the program read a key: its answer may show as
  // soon as it is drawn, if it is drawn within a frame of the read.
  int64_t answer_earliest_us = 0;

 protected:
  void Work(const Handover& handover) {
    wall_us_ += 1 + handover.charged_us / 1000;
    if (wall_us_ >= end_wall_us_) throw ScriptOver{};
  }
  // Delivers the keys due by wall time `until_us`; returns whether any came.
  bool DeliverKeys(MachineView& machine, int64_t until_us) {
    bool delivered = false;
    while (!keys_.empty() && keys_.begin()->first <= until_us) {
      machine.PushKeyByte(keys_.begin()->second);
      pressed_.push_back(keys_.begin()->first);
      keys_.erase(keys_.begin());
      delivered = true;
    }
    return delivered;
  }
  // The first key whose time is within (after, until], if any.
  std::optional<int64_t> NextKeyBy(int64_t until_us) const {
    if (keys_.empty() || keys_.begin()->first > until_us) return std::nullopt;
    return keys_.begin()->first;
  }
  // Returns whether the program has just read the keys it was given.
  bool NoteReads(const MachineView& machine) {
    if (machine.PendingKeyBytes() > 0 || pressed_.empty()) return false;
    read_.insert(read_.end(), pressed_.begin(), pressed_.end());
    pressed_.clear();
    return true;
  }
  void Record(const MachineView& machine) {
    shown.push_back({wall_us_, machine.VirtualNow_us(), PictureOf(machine, kWholeScreen, kClock),
                     PictureOf(machine, kDialog), CurrentScreen()});
    for (const int64_t key_us : read_) key_to_frame_us.push_back(wall_us_ - key_us);
    read_.clear();
  }

  int64_t wall_us_ = 1'000'000;
  const int64_t end_wall_us_;

 private:
  std::multimap<int64_t, uint8_t> keys_;
  std::vector<int64_t> pressed_;  // delivered, not yet read
  std::vector<int64_t> read_;     // read, not yet shown
};

// The previous design's window host, rule for rule.
class PreviousHost final : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;

  int64_t Advance(MachineView& machine, const Handover& handover) override {
    Work(handover);
    NoteReads(machine);
    const int64_t v = handover.virtual_us;
    const bool went_back = v < last_virtual_us_;
    if (anchored_ && !went_back && v - last_virtual_us_ < 1'000) return 0;
    if (!anchored_ || went_back) Anchor(v);
    last_virtual_us_ = v;
    if (wall_us_ - last_pump_us_ >= 8'000) {
      last_pump_us_ = wall_us_;
      DeliverKeys(machine, wall_us_);
    }
    if (wall_us_ - last_frame_check_us_ >= kFrame_us) {
      last_frame_check_us_ = wall_us_;
      const uint64_t picture = PictureOf(machine, kWholeScreen);
      if (picture != last_picture_) {
        last_picture_ = picture;
        Record(machine);
      }
    }
    const int64_t ahead_us = (v - virtual_anchor_us_) - (wall_us_ - wall_anchor_us_);
    if (ahead_us < -100'000) {
      Anchor(v);
    } else if (ahead_us > 15'000) {
      const int64_t until_frame_us = last_frame_check_us_ + kFrame_us - wall_us_;
      const int64_t sleep_us =
          std::min({ahead_us, int64_t{20'000}, std::max<int64_t>(until_frame_us, 1'000)});
      wall_us_ += sleep_us / 1'000 * 1'000;  // whole milliseconds
    }
    return 0;
  }

 private:
  void Anchor(int64_t virtual_us) {
    wall_anchor_us_ = wall_us_;
    virtual_anchor_us_ = virtual_us;
    anchored_ = true;
  }

  bool anchored_ = false;
  int64_t wall_anchor_us_ = 0, virtual_anchor_us_ = 0, last_virtual_us_ = 0;
  int64_t last_pump_us_ = 0, last_frame_check_us_ = 0;
  uint64_t last_picture_ = 0;
};

// The window host's loop around the shared pacer and presenter; a wait
// ends at its deadline or when a key comes.
class PacedHost final : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;

  int64_t Advance(MachineView& machine, const Handover& handover) override {
    Work(handover);
    // The answer to a key read may show at once: not held to its time.
    if (NoteReads(machine)) answering_key_ = true;
    if (!pacer_.Wants(handover)) return 0;
    pacer_.Begin(handover, wall_us_, machine.PendingKeyBytes() > 0);
    for (;;) {
      const bool owes = presenter_.Owes(machine);
      // When the first change not shown was due, as the clocks stood then
      // (an answer to a key moves them later).
      if (owes && !owed_due_us_) owed_due_us_ = pacer_.Due(handover.virtual_us);
      if (!owes) owed_due_us_.reset();
      const PaceStep step = pacer_.Next(wall_us_, owes);
      if (step.kind == PaceStep::Kind::kRun) break;
      if (step.kind == PaceStep::Kind::kPresent) {
        presenter_.Present(machine, {output_, 640, 640, 480});
        Record(machine);
        const int64_t early_us = pacer_.Due(handover.virtual_us - handover.charged_us) - wall_us_;
        if (answering_key_) {
          answer_earliest_us = std::max(answer_earliest_us, early_us);
        } else if (owed_due_us_) {
          latest_us = std::max(latest_us, wall_us_ - *owed_due_us_);
          earliest_us = std::max(earliest_us, early_us);
        }
        owed_due_us_.reset();
        answering_key_ = false;
        pacer_.Presented(wall_us_);
        continue;
      }
      const std::optional<int64_t> key = NextKeyBy(step.until_wall_us);
      wall_us_ = std::max(wall_us_, key.value_or(step.until_wall_us));
      pacer_.Looked(wall_us_, DeliverKeys(machine, wall_us_), false);
      if (wall_us_ >= end_wall_us_) throw ScriptOver{};
    }
    return pacer_.Waited(wall_us_);
  }

 private:
  Pacer pacer_{kWindowPacing};
  FramePresenter presenter_{PixelOrder::kArgb};
  std::optional<int64_t> owed_due_us_;  // wall time the first change not shown was due
  bool answering_key_ = false;
  std::vector<uint32_t> output_ = std::vector<uint32_t>(640 * 480);
};

// The pictures that stayed on the screen at least three frames (partial
// drawing is caught at other moments by each design) while `screen` was
// up, within [from_us, to_us).
std::vector<Shown> Settled(const std::vector<Shown>& shown, uint64_t Shown::*picture,
                           ScreenKind screen, int64_t from_us, int64_t to_us) {
  std::vector<Shown> settled;
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    if (shown[i].screen != screen || shown[i].wall_us < from_us || shown[i].wall_us >= to_us) {
      continue;
    }
    if (shown[i + 1].wall_us - shown[i].wall_us < 3 * kFrame_us) continue;
    if (!settled.empty() && settled.back().*picture == shown[i].*picture) continue;
    settled.push_back(shown[i]);
  }
  return settled;
}

class FrameTimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(test::SourceDir() / "data");
  }
  void TearDown() override { std::filesystem::current_path(old_dir_); }

  // Runs `program` on `host` until the script is over.
  template <typename HostT>
  HostT Run(std::multimap<int64_t, uint8_t> keys, int64_t end_wall_us,
            const std::function<void()>& program) {
    HostT host(std::move(keys), end_wall_us);
    {
      const HostInUse in_use(host);
      ResetMachine();
      state = ProgramState{};
      try {
        program();
      } catch (const ScriptOver&) {
      }
    }
    return host;
  }

  // Both designs show the same settled pictures on `screen` within
  // [from_us, to_us), in the same order; the paced host shows them at the
  // wall-clock spacing of their virtual times, within a frame; with
  // `as_before`, also within two frames of the previous design.
  static void ExpectSameOnScreen(const ScriptedHost& previous, const ScriptedHost& paced,
                                 ScreenKind screen, int64_t from_us, int64_t to_us,
                                 std::size_t at_least, bool as_before,
                                 uint64_t Shown::*picture = &Shown::picture) {
    SCOPED_TRACE(std::string(ScreenKindName(screen)));
    const std::vector<Shown> before = Settled(previous.shown, picture, screen, from_us, to_us);
    std::vector<Shown> now = Settled(paced.shown, picture, screen, from_us - 3 * kFrame_us, to_us);
    ASSERT_GE(before.size(), at_least) << "the screen showed too little to compare";
    // Where the window begins each design may be a picture apart.
    const auto first = std::find_if(
        now.begin(), now.end(), [&](const Shown& s) { return s.*picture == before[0].*picture; });
    ASSERT_NE(first, now.end()) << "the first picture never shows";
    now.erase(now.begin(), first);
    const std::size_t n = std::min(now.size(), before.size());
    EXPECT_GE(n, at_least);
    if (as_before) {
      EXPECT_GE(n + 1, before.size()) << "pictures missing";
    }
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(now[i].*picture, before[i].*picture) << "picture " << i;
      const int64_t wall_us = now[i].wall_us - now[0].wall_us;
      EXPECT_LE(std::abs(wall_us - (now[i].virtual_us - now[0].virtual_us)), kFrame_us + 1'000)
          << "picture " << i << " off its rhythm";
      if (as_before) {
        EXPECT_LE(std::abs(wall_us - (before[i].wall_us - before[0].wall_us)), 2 * kFrame_us)
            << "picture " << i << " off the previous design's time";
      }
    }
  }

 private:
  std::filesystem::path old_dir_;
};

TEST_F(FrameTimingTest, TitleAgeEntryQuestionAndQuitDialogLookAsBefore) {
  // ENTER on the title's wait, ENTER on the age, ESC in question 1, N.
  const std::multimap<int64_t, uint8_t> keys = {
      {7'500'000, kKeyEnter}, {11'000'000, kKeyEnter}, {17'000'000, kKeyEsc}, {19'300'000, 'n'}};
  const auto program = [] { RunProgram(CurrentHost()); };
  const PreviousHost previous = Run<PreviousHost>(keys, 21'000'000, program);
  const PacedHost paced = Run<PacedHost>(keys, 21'000'000, program);

  // The title waits for its key: nothing changes, nothing is presented.
  const auto title_presents = [](const ScriptedHost& host) {
    return std::count_if(host.shown.begin(), host.shown.end(), [](const Shown& s) {
      return s.wall_us >= 6'500'000 && s.wall_us < 7'500'000;
    });
  };
  EXPECT_EQ(title_presents(previous), 0);
  EXPECT_EQ(title_presents(paced), 0);
  ExpectSameOnScreen(previous, paced, ScreenKind::kAgeEntry, 9'600'000, 11'000'000, 3, true);
  ExpectSameOnScreen(previous, paced, ScreenKind::kQuestion, 13'000'000, 17'000'000, 15, true);
  // The previous design ran ahead of the clock in the quit dialog, whose
  // texts take 18 ms of virtual time in one operation (more than the sleep
  // it allowed before the next frame), so the dialog blinked too fast and
  // the question stood still for a second after it: only the order of the
  // dialog's pictures is as before (the question under it shows as the blink
  // pass that read ESC left it).
  ExpectSameOnScreen(previous, paced, ScreenKind::kQuitDialog, 17'600'000, 19'300'000, 3, false,
                     &Shown::dialog);
  EXPECT_LE(paced.latest_us, kFrame_us + 1'000) << "a change shown late";
  EXPECT_LE(paced.earliest_us, 1'000) << "a change shown before its time";
  EXPECT_LE(paced.answer_earliest_us, kFrame_us + 1'000) << "an answer shown too early";

  // Every key reaches the program at once; where the program waits for a
  // key (title, age) its answer shows no later than before.
  ASSERT_EQ(paced.key_to_frame_us.size(), previous.key_to_frame_us.size());
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_LE(paced.key_to_frame_us[i], previous.key_to_frame_us[i] + 1'000) << "key " << i;
  }
}

TEST_F(FrameTimingTest, TheResultScreensAndTheFinalMenuLookAsBefore) {
  // The results of 40 answers at 18 years; ENTER on the summary and on the
  // category table, then the menu blinks.
  const std::multimap<int64_t, uint8_t> keys = {{6'000'000, kKeyEnter}, {12'000'000, kKeyEnter}};
  const auto program = [] {
    int16_t driver = 9, mode = 1;
    InitGraph(driver, mode, "");
    state.colorDisplay = 1;
    state.score = 40;
    state.age = 18.0;
    state.ageText = AgeText(state.age);
    ShowResults();
  };
  const PreviousHost previous = Run<PreviousHost>(keys, 17'000'000, program);
  const PacedHost paced = Run<PacedHost>(keys, 17'000'000, program);

  // The previous design ran ahead here too (the summary blinked 2 % fast,
  // the menu a third): the order of the pictures is as before.
  ExpectSameOnScreen(previous, paced, ScreenKind::kSummary, 3'500'000, 6'000'000, 3, false);
  ExpectSameOnScreen(previous, paced, ScreenKind::kFinalMenu, 14'500'000, 17'000'000, 3, false);
  EXPECT_LE(paced.latest_us, kFrame_us + 1'000) << "a change shown late";
  EXPECT_LE(paced.earliest_us, 1'000) << "a change shown before its time";
  EXPECT_LE(paced.answer_earliest_us, kFrame_us + 1'000) << "an answer shown too early";
}

}  // namespace
}  // namespace iq
