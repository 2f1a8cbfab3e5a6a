#include "platform/screen_kind.h"

#include <array>
#include <cstddef>

#include "platform/machine_state.h"

namespace iq {
namespace {

constexpr std::array<std::string_view, 9> kNames = {
    "none", "title", "age", "question", "quit", "summary", "categories", "menu", "busy",
};
static_assert(kNames.size() == static_cast<std::size_t>(ScreenKind::kBusy) + 1);

}  // namespace

void ShowingScreen(ScreenKind kind) {
  ScreenKind& current = TheMachine().screen;
  if (kind == current) return;
  current = kind;
  const ScreenObserver observer = TheHostLink().screen_observer;
  if (observer != nullptr) observer(kind);
}

ShowingScreenWhile::ShowingScreenWhile(ScreenKind kind) : before_(CurrentScreen()) {
  ShowingScreen(kind);
}
ShowingScreenWhile::~ShowingScreenWhile() { ShowingScreen(before_); }

ScreenKind CurrentScreen() { return TheMachine().screen; }

std::string_view ScreenKindName(ScreenKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

void SetScreenObserver(ScreenObserver observer) { TheHostLink().screen_observer = observer; }

}  // namespace iq
