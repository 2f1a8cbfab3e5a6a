// shotcompare: does a photograph of the window (an XWD dump) show a picture
// of the program (a PNG from iqtest-replay), scaled the way the window host
// scales it? Exit code 0 when it does, 1 when not, 2 on unreadable input.
//
//   shotcompare WINDOW.xwd PICTURE.png [--mouse X Y] [--max-edge N] [--save FILE.png]
//
// --mouse: where the pointer was put, in window pixels; the picture is also
// tried with the program's pointer drawn there (it shows while the driver
// shows it). Pixels may differ only on an edge of the expected image (the
// blended seams), at most --max-edge of them (default 64).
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

struct Options {
  std::string window_path;
  std::string picture_path;
  std::optional<std::pair<int, int>> mouse;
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
    } else if (arg == "--max-edge" && i + 1 < argc) {
      options.max_edge = std::atoi(argv[++i]);
    } else if (arg == "--save" && i + 1 < argc) {
      options.save_path = argv[++i];
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  options.window_path = positional[0];
  options.picture_path = positional[1];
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

Difference Compare(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                   int w, int h) {
  Difference difference;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (Close(expected[i], actual[i])) continue;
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

int Run(const Options& options) {
  const std::optional<Image> window = ReadXwdFile(options.window_path);
  const std::optional<Image> picture = ReadPng(options.picture_path);
  if (!window || !picture) {
    std::fprintf(stderr, "shotcompare: cannot read %s\n",
                 window ? options.picture_path.c_str() : options.window_path.c_str());
    return 2;
  }
  if (!options.save_path.empty()) SaveRgb(options.save_path, *window);
  const int w = window->width_px, h = window->height_px;
  const std::vector<uint32_t> actual = ToArgb(*window);
  std::vector<uint32_t> source = ToArgb(*picture);
  Difference best = Compare(Scaled(source, picture->width_px, picture->height_px, w, h), actual, w, h);
  if (options.mouse) {
    const DrawRect rect = ComputeDrawRect(w, h, picture->width_px, picture->height_px);
    const PicturePoint point = WindowToPicture(rect, picture->width_px, picture->height_px,
                                               options.mouse->first, options.mouse->second);
    OverlayPointer(source, picture->width_px, picture->height_px, point.x_px, point.y_px);
    const Difference with_pointer =
        Compare(Scaled(source, picture->width_px, picture->height_px, w, h), actual, w, h);
    if (with_pointer.inner + with_pointer.edge < best.inner + best.edge) best = with_pointer;
  }
  std::printf("window %d x %d: %d pixels differ inside areas, %d on edges\n", w, h, best.inner,
              best.edge);
  return best.inner == 0 && best.edge <= options.max_edge ? 0 : 1;
}

}  // namespace
}  // namespace iq

int main(int argc, char** argv) {
  const std::optional<iq::Options> options = iq::ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: shotcompare WINDOW.xwd PICTURE.png [--mouse X Y] [--max-edge N] "
                 "[--save FILE.png]\n");
    return 2;
  }
  return iq::Run(*options);
}
