// shotcompare: does a photograph of the window (an XWD dump) show a
// picture of the program (a PNG from iqtest-replay), scaled the way the window
// host scales it? Exit code 0 when it shows one of the pictures given, 1 when
// it shows none, 2 on unreadable input.
//
//   shotcompare WINDOW.xwd PICTURE.png... [--mouse X Y] [--ignore X1 Y1 X2 Y2]
//               [--max-edge N] [--save FILE.png]
//   shotcompare --to-window WINDOW_W WINDOW_H X Y
//
// The second form prints the window pixel at the centre of picture pixel
// (X, Y) of a 640 x 350 picture, for pointing at it.
//
// --mouse: where the pointer was put, in window pixels; the picture is also
// tried with the program's pointer drawn there (it shows while the driver
// shows it). Pixels may differ only on an edge of the expected image (the
// blended seams), at most --max-edge of them (default 64). --ignore: a
// rectangle of the picture (inclusive, picture pixels) not compared, such as
// the clock, which shows the wall time in the window.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "platform/hosts/pointer_image.h"
#include "platform/hosts/window_geometry.h"
#include "platform/hosts/window_scaler.h"
#include "shotcompare/xwd_image.h"

namespace iq {
namespace {

constexpr int kChannelTolerance = 16;

struct Region {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Holds(const PicturePoint& p) const {
    return p.x_px >= x1 && p.x_px <= x2 && p.y_px >= y1 && p.y_px <= y2;
  }
};

struct Options {
  std::string window_path;
  std::vector<std::string> picture_paths;
  std::optional<std::pair<int, int>> mouse;
  std::vector<Region> ignored;
  int max_edge = 64;
  std::string save_path;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mouse" && i + 2 < argc) {
      options.mouse = std::pair{std::atoi(argv[i + 1]), std::atoi(argv[i + 2])};
      i += 2;
    } else if (arg == "--ignore" && i + 4 < argc) {
      options.ignored.push_back(Region{std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                                       std::atoi(argv[i + 3]), std::atoi(argv[i + 4])});
      i += 4;
    } else if (arg == "--max-edge" && i + 1 < argc) {
      options.max_edge = std::atoi(argv[++i]);
    } else if (arg == "--save" && i + 1 < argc) {
      options.save_path = argv[++i];
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 2) return std::nullopt;
  options.window_path = positional[0];
  options.picture_paths.assign(positional.begin() + 1, positional.end());
  return options;
}

std::vector<uint32_t> ToArgb(const Image& image) {
  std::vector<uint32_t> argb(static_cast<std::size_t>(image.width_px) * image.height_px);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const uint8_t* p = &image.rgba[i * 4];
    argb[i] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  return argb;
}

bool Close(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        kChannelTolerance) {
      return false;
    }
  }
  return true;
}

// A pixel whose 3 x 3 neighbourhood in the expected image is not one colour.
bool OnEdge(const std::vector<uint32_t>& image, int w, int h, int x, int y) {
  const uint32_t centre = image[static_cast<std::size_t>(y) * w + x];
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      if (image[static_cast<std::size_t>(ny) * w + nx] != centre) return true;
    }
  }
  return false;
}

struct Difference {
  int inner = 0;  // differing pixels away from any edge
  int edge = 0;
};

// Which window pixels are compared: those not over an ignored region (the
// region grown by a pixel, for the blended seam around it).
std::vector<bool> ComparedPixels(const std::vector<Region>& ignored, int w, int h, int picture_w,
                                 int picture_h) {
  std::vector<bool> compared(static_cast<std::size_t>(w) * h, true);
  const DrawRect rect = ComputeDrawRect(w, h, picture_w, picture_h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const PicturePoint p = WindowToPicture(rect, picture_w, picture_h, x, y);
      for (const Region& r : ignored) {
        if (Region{r.x1 - 1, r.y1 - 1, r.x2 + 1, r.y2 + 1}.Holds(p) && p.inside) {
          compared[static_cast<std::size_t>(y) * w + x] = false;
        }
      }
    }
  }
  return compared;
}

Difference Compare(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                   const std::vector<bool>& compared, int w, int h) {
  Difference difference;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (!compared[i] || Close(expected[i], actual[i])) continue;
      ++(OnEdge(expected, w, h, x, y) ? difference.edge : difference.inner);
    }
  }
  return difference;
}

std::vector<uint32_t> Scaled(const std::vector<uint32_t>& picture, int picture_w, int picture_h,
                             int window_w, int window_h) {
  std::vector<uint32_t> window(static_cast<std::size_t>(window_w) * window_h);
  const DrawRect rect = ComputeDrawRect(window_w, window_h, picture_w, picture_h);
  ScaleSharp(picture, picture_w, picture_h, window, window_w, window_h, rect);
  return window;
}

std::optional<Image> ReadXwdFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return ReadXwd(bytes);
}

bool SaveRgb(const std::string& path, const Image& image) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    rgb.insert(rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
  }
  return WritePng(path, image.width_px, image.height_px, rgb);
}

// The difference between the window and one picture, the better of without
// and with the program's pointer.
std::optional<Difference> CompareWithPicture(const Options& options, const std::string& path,
                                             const std::vector<uint32_t>& actual, int w, int h) {
  const std::optional<Image> picture = ReadPng(path);
  if (!picture) return std::nullopt;
  const int pw = picture->width_px, ph = picture->height_px;
  const std::vector<bool> compared = ComparedPixels(options.ignored, w, h, pw, ph);
  std::vector<uint32_t> source = ToArgb(*picture);
  Difference best = Compare(Scaled(source, pw, ph, w, h), actual, compared, w, h);
  if (options.mouse) {
    const DrawRect rect = ComputeDrawRect(w, h, pw, ph);
    const PicturePoint point =
        WindowToPicture(rect, pw, ph, options.mouse->first, options.mouse->second);
    OverlayPointer(source, pw, ph, point.x_px, point.y_px);
    const Difference with_pointer = Compare(Scaled(source, pw, ph, w, h), actual, compared, w, h);
    if (with_pointer.inner + with_pointer.edge < best.inner + best.edge) best = with_pointer;
  }
  return best;
}

int Run(const Options& options) {
  const std::optional<Image> window = ReadXwdFile(options.window_path);
  if (!window) {
    std::fprintf(stderr, "shotcompare: cannot read %s\n", options.window_path.c_str());
    return 2;
  }
  if (!options.save_path.empty()) SaveRgb(options.save_path, *window);
  const int w = window->width_px, h = window->height_px;
  const std::vector<uint32_t> actual = ToArgb(*window);
  std::optional<Difference> best;
  std::string best_path;
  for (const std::string& path : options.picture_paths) {
    const std::optional<Difference> difference = CompareWithPicture(options, path, actual, w, h);
    if (!difference) {
      std::fprintf(stderr, "shotcompare: cannot read %s\n", path.c_str());
      return 2;
    }
    if (!best || difference->inner + difference->edge < best->inner + best->edge) {
      best = difference;
      best_path = path;
    }
    if (best->inner == 0 && best->edge <= options.max_edge) break;
  }
  std::printf("window %d x %d, closest %s: %d pixels differ inside areas, %d on edges\n", w, h,
              best_path.c_str(), best->inner, best->edge);
  return best->inner == 0 && best->edge <= options.max_edge ? 0 : 1;
}

}  // namespace
}  // namespace iq

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--to-window") {
    const iq::DrawRect rect = iq::ComputeDrawRect(std::atoi(argv[2]), std::atoi(argv[3]), 640, 350);
    const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
    std::printf("%d %d\n", rect.x_px + (2 * x + 1) * rect.w_px / (2 * 640),
                rect.y_px + (2 * y + 1) * rect.h_px / (2 * 350));
    return 0;
  }
  const std::optional<iq::Options> options = iq::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: shotcompare WINDOW.xwd PICTURE.png... [--mouse X Y] "
                 "[--ignore X1 Y1 X2 Y2] [--max-edge N] [--save FILE.png]\n");
    return 2;
  }
  return iq::Run(*options);
}
