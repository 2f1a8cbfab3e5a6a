// The machine from outside: installing the host, the power-on reset, the
// virtual clock, input as a keyboard and mouse deliver it, and the screen as
// a host presents it. Used by what runs the program (RunProgram installs the
// host and resets the machine), by tests, fuzz targets, benchmarks and tools
// (they script input and look at the machine directly) and by the platform
// itself. Hosts see the machine only through the MachineView of host.h. The
// program's routines call only the period units: graphics.h, console.h,
// clock.h, files.h and mouse.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/drawn_areas.h"
#include "platform/host.h"

namespace iq {

// --- Life cycle -----------------------------------------------------------

// Installs the host that the platform talks to (not owned). Must be set
// before the program runs.
void UseHost(Host* host);
Host& CurrentHost();

// Puts the whole machine into its power-on state: virtual clock 0, graphics
// inactive with a black 640 x 350 screen in 16 colours and the default
// settings, text mode, keyboard buffer empty, mouse present, hidden (count
// -1) at the screen centre with no button down, both file channels closed,
// no screen shown (ScreenKind::kNone). The installed host, the screen
// observer and the drawn areas' generation stay; the whole screen counts as
// drawn. Never raises: open channels are closed without a word (the only
// failure left is memory for the new screen running out, which ends the
// process).
void ResetMachine() noexcept;

// --- Virtual clock --------------------------------------------------------

int64_t VirtualNow_us();
// Adds work to the virtual clock; hands over to the host every
// kAdvanceQuantum_us of virtual time.
void Charge(int64_t us);
// Same from a keyboard or mouse poll: the host is always called (a poll
// hand-over), and the time it reports waiting is added as polls of `us`.
void ChargePoll(int64_t us);

// --- Keyboard, as the host delivers it -------------------------------------

// The BIOS keyboard buffer holds 15 key strokes, an extended key (0, then its
// scan code) being one stroke. A stroke typed into a full buffer is dropped,
// as the period machine dropped it (with a beep), so key repeats and storms
// cannot queue up work. ReadKey takes a stroke out of the buffer with its
// first byte and keeps an extended key's scan code for the next call.
inline constexpr std::size_t kKeyBufferStrokes = 15;

// Each returns false when the buffer was full and the stroke is dropped.
bool PushKeyByte(uint8_t byte);
bool PushExtendedKey(uint8_t scan_code);  // 0, then the scan code
// Bytes as a keyboard delivers them: a 0 and the byte after it are one
// extended key, every other byte a stroke of its own.
void PushKeyBytes(std::span<const uint8_t> bytes);
// The bytes ReadKey has still to deliver: the buffer's and a kept scan code.
std::size_t PendingKeyBytes();
void ClearKeyBuffer();

// --- Mouse, as the host delivers it ----------------------------------------

void SetMousePresent(bool present);
bool MousePresent();
void SetMousePosition(int x, int y);     // screen pixels, clamped to the mode
void SetMouseButtons(uint16_t buttons);  // bit 0 left, bit 1 right, bit 2 middle

const PointerState& Pointer();

// --- Screen, as the host presents it ----------------------------------------

const Framebuffer& Screen();
// Where the kernel has drawn since the areas were last cleared.
const DrawnAreas& Drawn();
void ClearDrawn();
bool GraphicsActive();
// Before the first successful InitGraph, and after TextMode at the end.
bool InTextMode();
// The colour a pixel index shows: the driver file's palette; in the
// two-colour modes every index other than 0 shows white.
Rgb DisplayColor(uint8_t index);

// Time of day now, as the host tells it (Host::TimeOfDayAt).
TimeOfDay TimeOfDayNow();

}  // namespace iq
