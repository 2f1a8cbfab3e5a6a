// The machine as one value: its life cycle, the virtual clock and its
// hand-overs to the host, input as the host delivers it and the screen as
// the host sees it.
#include "platform/machine.h"

#include <algorithm>

#include "platform/graphics_kernel.h"
#include "platform/machine_state.h"

namespace iq {
namespace {

// Used before any host is installed (unit tests of single operations):
// reports VGA, starts at 09:00:00 and never waits.
class NullHost final : public Host {
 public:
  int16_t DetectedDriver() override { return 9; }
  TimeOfDay StartTime() override { return TimeOfDay{9, 0, 0, 0}; }
  int64_t Advance(MachineView&, const Handover&) override { return 0; }
};

NullHost null_host;

}  // namespace

// --- Life cycle -------------------------------------------------------------

void UseHost(Host* host) { TheHostLink().host = host; }

Host& CurrentHost() {
  Host* host = TheHostLink().host;
  return host ? *host : null_host;
}

void ResetMachine() noexcept {
  TheMachine() = Machine{};
  kernel::MarkDrawn(kernel::ScreenRect());
}

// --- Virtual clock ------------------------------------------------------------

int64_t HandOver(bool poll, int64_t idle_until_us, bool reads_input) {
  VirtualClock& clock = TheMachine().clock;
  const Handover handover{clock.now_us, clock.work,  clock.now_us - clock.last_advance_us,
                          poll,         reads_input, idle_until_us};
  clock.work = 0;
  clock.last_advance_us = clock.now_us;
  MachineView view;
  return std::max<int64_t>(CurrentHost().Advance(view, handover), 0);
}

int64_t AddWork(int64_t us, WorkKind kind, int64_t busy_until_us) {
  VirtualClock& clock = TheMachine().clock;
  clock.now_us += us;
  clock.work |= kind;
  if (clock.now_us - clock.last_advance_us < kAdvanceQuantum_us) return 0;
  return HandOver(false, std::max(busy_until_us, clock.now_us));
}

void AddWaited(int64_t waited_us) {
  VirtualClock& clock = TheMachine().clock;
  clock.now_us += waited_us;
  clock.last_advance_us = clock.now_us;
}

int64_t VirtualNow_us() { return TheMachine().clock.now_us; }

void Charge(int64_t us) { AddWork(us, kOtherWork); }

void ChargePoll(int64_t us) {
  VirtualClock& clock = TheMachine().clock;
  clock.now_us += us;
  clock.work |= kPollWork;
  const int64_t waited_us = HandOver(true, clock.now_us, true);
  // The wait stands for polls like this one, each charged as it would be.
  if (waited_us > 0 && us > 0) AddWaited(waited_us - waited_us % us);
}

// --- Keyboard and mouse, as the host delivers them ------------------------------

bool PushKeyByte(uint8_t byte) { return TheMachine().keys.Push({byte, false}); }
bool PushExtendedKey(uint8_t scan_code) { return TheMachine().keys.Push({scan_code, true}); }
void PushKeyBytes(std::span<const uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0 && i + 1 < bytes.size()) {
      PushExtendedKey(bytes[++i]);
    } else {
      PushKeyByte(bytes[i]);
    }
  }
}
std::size_t PendingKeyBytes() { return TheMachine().keys.Bytes(); }
void ClearKeyBuffer() { TheMachine().keys = KeyBuffer{}; }

void SetMousePresent(bool present) { TheMachine().mouse_present = present; }
bool MousePresent() { return TheMachine().mouse_present; }
void SetMousePosition(int x, int y) {
  const Framebuffer& screen = Screen();
  PointerState& pointer = TheMachine().pointer;
  pointer.x = std::clamp(x, 0, screen.width_px - 1);
  pointer.y = std::clamp(y, 0, screen.height_px - 1);
}
void SetMouseButtons(uint16_t buttons) { TheMachine().pointer.buttons = buttons; }
const PointerState& Pointer() { return TheMachine().pointer; }

// --- Screen, as the host presents it ----------------------------------------------

const Framebuffer& Screen() { return TheMachine().graphics.screen; }
const DrawnAreas& Drawn() { return TheHostLink().drawn; }
void ClearDrawn() { TheHostLink().drawn.Clear(); }
bool GraphicsActive() { return TheMachine().graphics.active; }
bool InTextMode() { return TheMachine().text_mode; }

Rgb DisplayColor(uint8_t index) {
  const kernel::State& k = TheMachine().graphics;
  if (k.screen.colors == 2 && index != 0) return Rgb{0xFF, 0xFF, 0xFF};
  const PaletteColour& c = k.driver.palette[index & 0x0F];
  return Rgb{c.r, c.g, c.b};
}

TimeOfDay TimeOfDayNow() { return CurrentHost().TimeOfDayAt(TheMachine().clock.now_us); }

// --- The host's view ------------------------------------------------------------------

const Framebuffer& MachineView::Screen() const { return iq::Screen(); }
Rgb MachineView::DisplayColor(uint8_t index) const { return iq::DisplayColor(index); }
const DrawnAreas& MachineView::Drawn() const { return iq::Drawn(); }
void MachineView::ClearDrawn() { iq::ClearDrawn(); }
const PointerState& MachineView::Pointer() const { return iq::Pointer(); }
int64_t MachineView::VirtualNow_us() const { return iq::VirtualNow_us(); }
void MachineView::PushKeyByte(uint8_t byte) { iq::PushKeyByte(byte); }
void MachineView::PushExtendedKey(uint8_t scan_code) { iq::PushExtendedKey(scan_code); }
void MachineView::PushKeyBytes(std::span<const uint8_t> bytes) { iq::PushKeyBytes(bytes); }
std::size_t MachineView::PendingKeyBytes() const { return iq::PendingKeyBytes(); }
void MachineView::SetMousePosition(int x, int y) { iq::SetMousePosition(x, y); }
void MachineView::SetMouseButtons(uint16_t buttons) { iq::SetMouseButtons(buttons); }

}  // namespace iq
