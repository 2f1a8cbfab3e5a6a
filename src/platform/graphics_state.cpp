// The kernel's state: mode changes, viewport, colours and styles.
#include <algorithm>
#include <array>

#include "platform/costs.h"
#include "platform/data_file.h"
#include "platform/fill_patterns.h"
#include "platform/graphics.h"
#include "platform/graphics_kernel.h"
#include "platform/graphics_modes.h"
#include "platform/machine_state.h"
#include "platform/program_end.h"

namespace iq {
namespace kernel {

namespace {

// Patterns of the predefined line styles 0..3; style 4 brings its own.
constexpr std::array<uint16_t, 4> kLinePatterns = {0xFFFF, 0x3333, 0x1E3F, 0x1F1F};
static_assert(kLinePatterns.size() == kUserBitLn);
static_assert(kFillPatterns.size() == kCloseDotFill + 1);

}  // namespace

void MarkDrawn(const Rect& r) {
  if (r.Empty()) return;
  TheHostLink().drawn.Add({static_cast<int>(r.x1), static_cast<int>(r.y1), static_cast<int>(r.x2),
                           static_cast<int>(r.y2)});
}

void RequireActive() {
  if (!Kernel().active) {
    throw ProgramEnd{1, kGraphicsNotInitialized, ProgramEnd::Stream::kStdout};
  }
}

Rect ScreenRect() {
  const Framebuffer& fb = Kernel().screen;
  return {0, 0, fb.width_px - 1, fb.height_px - 1};
}

Rect ViewportRect() {
  const Viewport& v = Kernel().viewport;
  return Rect{v.x1, v.y1, v.x2, v.y2}.Intersect(ScreenRect());
}

Rect ClipRect() { return Kernel().viewport.clip ? ViewportRect() : ScreenRect(); }

Point ToScreen(int64_t x, int64_t y) {
  const Viewport& v = Kernel().viewport;
  return {v.x1 + x, v.y1 + y};
}

uint8_t FillColorAt(int64_t x, int64_t y) {
  const FillSettings& fill = Kernel().fill;
  return FillBitAt(fill.pattern, x, y) ? fill.color : Kernel().bk_color;
}

void ChargeWork(int64_t units, int64_t cost_us) {
  if (units > 0) Charge(units * cost_us);
}

void ChargeCall() { Charge(cost::kCallOverhead_us); }

namespace {

// The settings every successful InitGraph starts from.
void RestoreDefaults() {
  State& k = Kernel();
  k.viewport = Viewport{0, 0, k.screen.width_px - 1, k.screen.height_px - 1, true};
  k.color = 15;
  k.bk_color = 0;
  k.line = LineSettings{};
  k.fill = FillSettings{};
  k.text = TextSettings{};
}

void EnterMode(const GraphMode& mode, const DriverFile& driver, const std::string& dir) {
  State& k = Kernel();
  k.screen.width_px = mode.width_px;
  k.screen.height_px = mode.height_px;
  k.screen.colors = mode.colors;
  k.screen.pixels.assign(static_cast<size_t>(mode.width_px) * mode.height_px, 0);
  MarkDrawn(ScreenRect());
  k.driver = driver;
  k.dir = dir;
  k.triplex.reset();
  RestoreDefaults();
  k.active = true;
  k.result = kGrOk;
}

// What the host reports; driver 0 (no adapter) comes with mode 0.
void Detect(int16_t& driver, int16_t& mode) {
  driver = CurrentHost().DetectedDriver();
  mode = DetectedModeOf(driver).value_or(0);
}

}  // namespace
}  // namespace kernel

using namespace kernel;

// --- For tests and tools ----------------------------------------------------------

int GetPixel(int x, int y) {
  const Framebuffer& fb = Kernel().screen;
  if (x < 0 || y < 0 || x >= fb.width_px || y >= fb.height_px) return -1;
  return fb.At(x, y);
}

// --- Mode changes ----------------------------------------------------------------

void DetectGraph(int16_t& driver, int16_t& mode) {
  ChargeCall();
  Detect(driver, mode);
  Kernel().result = driver == kDetect ? kGrNotDetected : kGrOk;
}

void InitGraph(int16_t& driver, int16_t& mode, const std::string& path) {
  ChargeCall();
  State& k = Kernel();
  const auto fail = [&](GraphError error) {
    k.active = false;
    k.result = error;
    driver = error;
  };
  if (driver == kDetect) {
    Detect(driver, mode);
    if (driver == kDetect) return fail(kGrNotDetected);
  }
  if (driver < kCga || driver > kPc3270) return fail(kGrInvalidDriver);
  const std::optional<GraphMode> graph_mode = FindGraphMode(driver, mode);
  if (!graph_mode) return fail(kGrInvalidMode);
  const std::optional<std::vector<uint8_t>> bytes =
      ReadDataFile(KernelFilePath(path, kDriverFileName), kDriverFileSize_bytes);
  if (!bytes) return fail(kGrFileNotFound);
  const std::optional<DriverFile> file = ParseDriverFile(*bytes);
  if (!file) return fail(kGrInvalidDriver);
  EnterMode(*graph_mode, *file, path);
  TheMachine().text_mode = false;
}

int16_t GraphResult() {
  ChargeCall();
  const int16_t result = Kernel().result;
  Kernel().result = kGrOk;
  return result;
}

void CloseGraph() {
  ChargeCall();
  Kernel().active = false;
}

int GetMaxX() {
  ChargeCall();
  return Kernel().screen.width_px - 1;
}

int GetMaxY() {
  ChargeCall();
  return Kernel().screen.height_px - 1;
}

// --- Settings ----------------------------------------------------------------------

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  ChargeCall();
  if (x1 > x2 || y1 > y2) {
    Kernel().result = kGrError;
    return;
  }
  Kernel().viewport = Viewport{x1, y1, x2, y2, clip};
}

void SetColor(int color) {
  ChargeCall();
  Kernel().color = ColorIndex(color);
}

int GetColor() {
  ChargeCall();
  return Kernel().color;
}

void SetBkColor(int color) {
  ChargeCall();
  Kernel().bk_color = ColorIndex(color);
}

int GetBkColor() {
  ChargeCall();
  return Kernel().bk_color;
}

void SetLineStyle(int style, uint16_t pattern, int thickness) {
  ChargeCall();
  const bool known_style = style >= kSolidLn && style <= kUserBitLn;
  if (!known_style || (thickness != kNormWidth && thickness != kThickWidth)) {
    Kernel().result = kGrError;
    return;
  }
  const uint16_t bits = style == kUserBitLn ? pattern : kLinePatterns[style];
  Kernel().line = LineSettings{style, bits, thickness};
}

void SetFillStyle(int pattern, int color) {
  ChargeCall();
  if (pattern < 0 || pattern >= static_cast<int>(kFillPatterns.size())) {
    Kernel().result = kGrError;
    return;
  }
  Kernel().fill = FillSettings{pattern, ColorIndex(color)};
}

}  // namespace iq
