// The window host. Virtual time is tied to wall time through an anchor pair
// (wall, virtual): while virtual time runs ahead we sleep, waiting for input
// so that a key press ends the sleep; when virtual time falls far behind (a
// slow machine, a dragged window) the anchor moves, so no burst follows.
#include "platform/hosts/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/hosts/pointer_image.h"
#include "platform/hosts/sdl_input.h"
#include "platform/hosts/window_geometry.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace iq {
namespace {

constexpr int64_t kFramePeriod_us = 1'000'000 / 60;  // at most 60 presents a second
constexpr int64_t kSleepThreshold_us = 2'000;        // sleep once virtual is this far ahead
constexpr int64_t kMaxSleep_us = 20'000;             // one sleep at most
constexpr int64_t kMaxLag_us = 100'000;              // re-anchor when virtual is this far behind
constexpr int64_t kEventPumpPeriod_us = 1'000;       // input is read at least this often
constexpr int kPaletteSize = 256;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// SDL's video subsystem for the lifetime of the host.
class SdlVideo {
 public:
  SdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowHostError(SDL_GetError());
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

int64_t WallNow_us() {
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t counter = SDL_GetPerformanceCounter();
  return static_cast<int64_t>(counter / frequency * 1'000'000 +
                              counter % frequency * 1'000'000 / frequency);
}

TimeOfDay LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return TimeOfDay{static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                   static_cast<uint16_t>(local.tm_sec), static_cast<uint16_t>(ms / 10)};
}

uint32_t ToArgb(Rgb color) {
  return 0xFF000000u | static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 |
         color.b;
}

// What was last put on the screen, to skip presenting an unchanged picture.
struct ShownFrame {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> pixels;
  std::array<uint32_t, kPaletteSize> palette{};
  bool pointer_visible = false;
  int pointer_x = 0;
  int pointer_y = 0;
};

}  // namespace

struct SdlHost::Impl {
  Impl();
  void Advance(int64_t virtual_us);
  void Close();
  TimeOfDay Start() const { return start_; }

 private:
  void OpenWindow();
  void Anchor(int64_t wall_us, int64_t virtual_us);
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  WindowMetrics Metrics() const;
  void ToggleFullscreen();
  void Sleep(int64_t wall_us, int64_t ahead_us);
  bool Minimised() const;
  bool FrameChanged(std::span<const uint32_t> palette) const;
  void PresentIfChanged();
  void Present(std::span<const uint32_t> palette);
  bool EnsureTextures(int picture_w_px, int picture_h_px, const DrawRect& rect);

  SdlVideo video_;  // first in, last out
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr picture_;  // the frame in picture pixels, scaled nearest
  TexturePtr sharp_;    // the frame enlarged by whole factors, scaled linear
  int picture_w_px_ = 0;
  int picture_h_px_ = 0;
  PixelSize sharp_size_;
  bool targets_supported_ = false;
  std::vector<uint32_t> argb_;  // the frame being composed
  ShownFrame shown_;
  bool redraw_ = true;  // the window needs a present even if the frame is unchanged

  bool anchored_ = false;
  int64_t wall_anchor_us_ = 0;
  int64_t virtual_anchor_us_ = 0;
  int64_t last_virtual_us_ = 0;
  int64_t last_frame_check_us_ = 0;
  int64_t last_pump_us_ = 0;

  SdlInput input_;
  bool closed_ = false;
  const TimeOfDay start_ = LocalTimeNow();
};

SdlHost::Impl::Impl() { OpenWindow(); }

void SdlHost::Impl::OpenWindow() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // we pace ourselves
  SDL_Rect usable{0, 0, kBaseWindowW_px, kBaseWindowH_px};
  SDL_GetDisplayUsableBounds(0, &usable);
  const PixelSize size = InitialWindowSize(usable.w, usable.h);
  window_.reset(SDL_CreateWindow("iqtest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.w_px, size.h_px,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw WindowHostError(SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), kBaseWindowW_px, kBaseWindowH_px);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw WindowHostError(SDL_GetError());
  targets_supported_ = SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE;
  SDL_StartTextInput();
}

void SdlHost::Impl::Close() {
  sharp_.reset();
  picture_.reset();
  renderer_.reset();
  window_.reset();
  closed_ = true;
}

void SdlHost::Impl::Anchor(int64_t wall_us, int64_t virtual_us) {
  wall_anchor_us_ = wall_us;
  virtual_anchor_us_ = virtual_us;
  anchored_ = true;
}

void SdlHost::Impl::Advance(int64_t virtual_us) {
  if (closed_) return;
  int64_t wall_us = WallNow_us();
  if (!anchored_ || virtual_us < last_virtual_us_) Anchor(wall_us, virtual_us);
  last_virtual_us_ = virtual_us;
  if (wall_us - last_pump_us_ >= kEventPumpPeriod_us) {
    last_pump_us_ = wall_us;
    PumpEvents();
  }
  if (wall_us - last_frame_check_us_ >= kFramePeriod_us) {
    last_frame_check_us_ = wall_us;
    PresentIfChanged();
    wall_us = WallNow_us();
  }
  const int64_t ahead_us = (virtual_us - virtual_anchor_us_) - (wall_us - wall_anchor_us_);
  if (ahead_us < -kMaxLag_us) {
    Anchor(wall_us, virtual_us);
  } else if (ahead_us > kSleepThreshold_us) {
    Sleep(wall_us, ahead_us);
  }
}

// Sleeps until wall time catches up, an input event arrives, or the next
// frame is due (so a change drawn just before the sleep shows in time).
void SdlHost::Impl::Sleep(int64_t wall_us, int64_t ahead_us) {
  const int64_t until_frame_us = last_frame_check_us_ + kFramePeriod_us - wall_us;
  const int64_t sleep_us =
      std::min({ahead_us, kMaxSleep_us, std::max<int64_t>(until_frame_us, 1'000)});
  const int timeout_ms = static_cast<int>(sleep_us / 1'000);
  if (timeout_ms <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
    HandleEvent(event);
    PumpEvents();
  }
  last_pump_us_ = WallNow_us();
}

void SdlHost::Impl::PumpEvents() {
  SDL_Event event;
  while (!closed_ && SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlHost::Impl::HandleEvent(const SDL_Event& event) {
  const WindowRequests requests = input_.Handle(event, Metrics());
  // Closing the window ends the program like the quit dialog's "A".
  if (requests.quit) throw ProgramEnd{0, "", ProgramEnd::Stream::kNone};
  if (requests.toggle_fullscreen) ToggleFullscreen();
  if (requests.redraw) redraw_ = true;
  if (requests.system_cursor_visible) {
    SDL_ShowCursor(*requests.system_cursor_visible ? SDL_ENABLE : SDL_DISABLE);
  }
}

WindowMetrics SdlHost::Impl::Metrics() const {
  WindowMetrics metrics;
  SDL_GetWindowSize(window_.get(), &metrics.window_w_pt, &metrics.window_h_pt);
  SDL_GetRendererOutputSize(renderer_.get(), &metrics.output_w_px, &metrics.output_h_px);
  metrics.focused = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
  return metrics;
}

void SdlHost::Impl::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

bool SdlHost::Impl::Minimised() const {
  return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool SdlHost::Impl::FrameChanged(std::span<const uint32_t> palette) const {
  const Framebuffer& screen = Screen();
  const PointerState& pointer = Pointer();
  if (screen.width_px != shown_.width_px || screen.height_px != shown_.height_px) return true;
  if (!std::equal(palette.begin(), palette.end(), shown_.palette.begin())) return true;
  if (pointer.Visible() != shown_.pointer_visible) return true;
  if (pointer.Visible() && (pointer.x != shown_.pointer_x || pointer.y != shown_.pointer_y)) {
    return true;
  }
  return screen.pixels != shown_.pixels;
}

void SdlHost::Impl::PresentIfChanged() {
  if (Minimised()) return;  // time goes on, nothing is drawn
  std::array<uint32_t, kPaletteSize> palette{};
  for (int i = 0; i < kPaletteSize; ++i) {
    palette[static_cast<std::size_t>(i)] = ToArgb(DisplayColor(static_cast<uint8_t>(i)));
  }
  if (!redraw_ && !FrameChanged(palette)) return;
  Present(palette);
}

bool SdlHost::Impl::EnsureTextures(int picture_w_px, int picture_h_px, const DrawRect& rect) {
  if (!picture_ || picture_w_px != picture_w_px_ || picture_h_px != picture_h_px_) {
    picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, picture_w_px, picture_h_px));
    if (!picture_) return false;
    SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
    picture_w_px_ = picture_w_px;
    picture_h_px_ = picture_h_px;
    sharp_.reset();
  }
  if (!targets_supported_) return true;
  const PixelSize sharp_size = SharpPrescaleSize(rect, picture_w_px, picture_h_px);
  if (!sharp_ || sharp_size != sharp_size_) {
    sharp_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, sharp_size.w_px, sharp_size.h_px));
    if (sharp_) SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
    sharp_size_ = sharp_size;
  }
  return true;
}

void SdlHost::Impl::Present(std::span<const uint32_t> palette) {
  const Framebuffer& screen = Screen();
  const PointerState& pointer = Pointer();
  argb_.resize(screen.pixels.size());
  std::transform(screen.pixels.begin(), screen.pixels.end(), argb_.begin(),
                 [&](uint8_t index) { return palette[index]; });
  if (pointer.Visible()) {
    OverlayPointer(argb_, screen.width_px, screen.height_px, pointer.x, pointer.y);
  }

  int output_w_px = 0, output_h_px = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &output_w_px, &output_h_px);
  const DrawRect rect =
      ComputeDrawRect(output_w_px, output_h_px, screen.width_px, screen.height_px);
  if (!EnsureTextures(screen.width_px, screen.height_px, rect)) return;
  SDL_UpdateTexture(picture_.get(), nullptr, argb_.data(), screen.width_px * 4);

  // Sharp scaling: whole factors by nearest neighbour, the rest linear.
  SDL_Texture* source = picture_.get();
  if (sharp_ && SDL_SetRenderTarget(renderer_.get(), sharp_.get()) == 0) {
    SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    source = sharp_.get();
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  const SDL_Rect target{rect.x_px, rect.y_px, rect.w_px, rect.h_px};
  SDL_RenderCopy(renderer_.get(), source, nullptr, &target);
  SDL_RenderPresent(renderer_.get());

  shown_.width_px = screen.width_px;
  shown_.height_px = screen.height_px;
  shown_.pixels = screen.pixels;
  std::copy(palette.begin(), palette.end(), shown_.palette.begin());
  shown_.pointer_visible = pointer.Visible();
  shown_.pointer_x = pointer.x;
  shown_.pointer_y = pointer.y;
  redraw_ = false;
}

// --- SdlHost ------------------------------------------------------------------

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {}
SdlHost::~SdlHost() = default;

TimeOfDay SdlHost::StartTime() { return impl_->Start(); }

void SdlHost::Advance(int64_t virtual_us, bool /*waiting*/) { impl_->Advance(virtual_us); }

void SdlHost::TextModeEntered() { impl_->Close(); }

}  // namespace iq
