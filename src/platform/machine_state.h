// Inside the platform only: the machine as one value. Everything a run can
// change lives in Machine, and ResetMachine (machine.h) is one assignment of
// a fresh Machine. What outlives a reset, because it ties the machine to its
// host rather than being part of it, lives in HostLink.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/drawn_areas.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/kernel_state.h"
#include "platform/key_buffer.h"
#include "platform/screen_kind.h"

namespace iq {

struct VirtualClock {
  int64_t now_us = 0;
  int64_t last_advance_us = 0;  // virtual time of the last hand-over to the host
  uint8_t work = 0;             // WorkKind bits charged since then
};

// A value-initialised Machine is the power-on state of machine.h.
struct Machine {
  VirtualClock clock;
  KeyBuffer keys;
  PointerState pointer;
  bool mouse_present = true;
  bool text_mode = true;  // before the first InitGraph and after TextMode
  kernel::State graphics;
  FileChannel question_channel;
  FileChannel picture_channel;
  ScreenKind screen = ScreenKind::kNone;
};
// Assigning over the machine closes its channels silently and cannot throw.
static_assert(std::is_nothrow_move_assignable_v<Machine>);

struct HostLink {
  Host* host = nullptr;  // none installed: a host that reports VGA and never waits
  // Where the kernel drew since the host last looked. Its generation keeps
  // counting over resets, so that a host never takes the screen after a
  // reset for one it has shown.
  DrawnAreas drawn;
  ScreenObserver screen_observer = nullptr;
};

// Made at their first use, so that they are there for any static object
// that uses the machine; inline, as the kernel reaches its state per pixel.
inline Machine& TheMachine() {
  static Machine machine;
  return machine;
}
inline HostLink& TheHostLink() {
  static HostLink link;
  return link;
}

// --- The virtual clock, for the operations ----------------------------------

// Hands over to the host; returns the virtual time it let pass (>= 0).
int64_t HandOver(bool poll, int64_t idle_until_us, bool reads_input = false);
// Adds `us` of work of `kind`; hands over every kAdvanceQuantum_us. Returns
// what the host let pass, which only a busy wait (ending at busy_until_us)
// may use.
int64_t AddWork(int64_t us, WorkKind kind, int64_t busy_until_us = 0);
// Time the host let pass, added to the clock; the next hand-over counts its
// quantum from there.
void AddWaited(int64_t waited_us);

}  // namespace iq
