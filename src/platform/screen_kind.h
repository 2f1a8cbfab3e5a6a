// Which screen the program shows. Each screen says so as it begins to take
// keys, and the curtain wipe between screens says that none does, so that a
// host can offer the keys of the screen (the web page's touch buttons) and say
// in words what is on it. The program only tells; it never reads this back.
#pragma once

#include <string_view>

namespace iq {

enum class ScreenKind {
  kNone,           // before the first screen
  kTitle,          // the title screen, its picture and its key wait
  kAgeEntry,       // the age entry below the intro
  kQuestion,       // a question waiting for its answer
  kQuitDialog,     // the ESC dialog over any of these
  kSummary,        // the first result screen
  kCategoryTable,  // the second
  kFinalMenu,      // the third: test again or end
  kBusy,           // a wipe and the drawing after it: no screen takes keys
};

// Called by the program's screens.
void ShowingScreen(ScreenKind kind);

// The quit dialog's kind while it is up, and what was showing again after.
class ShowingScreenWhile {
 public:
  explicit ShowingScreenWhile(ScreenKind kind);
  ~ShowingScreenWhile();
  ShowingScreenWhile(const ShowingScreenWhile&) = delete;
  ShowingScreenWhile& operator=(const ShowingScreenWhile&) = delete;

 private:
  ScreenKind before_;
};

// For hosts and the page: the kind now (kNone again after ResetMachine, which
// tells no observer), its name ("title", "age", ...), and a function called
// at every change (none by default; it stays over resets).
ScreenKind CurrentScreen();
std::string_view ScreenKindName(ScreenKind kind);
using ScreenObserver = void (*)(ScreenKind kind);
void SetScreenObserver(ScreenObserver observer);

}  // namespace iq
