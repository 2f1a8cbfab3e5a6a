#include "common/png_io.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace iq {
namespace {

// Owns a libpng simplified-API image; frees its internal state on any exit.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* get() { return &image_; }

 private:
  png_image image_;
};

}  // namespace

uint32_t Image::At(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px) +
                         static_cast<std::size_t>(x)) *
                        4;
  return static_cast<uint32_t>(rgba[i]) << 24 | static_cast<uint32_t>(rgba[i + 1]) << 16 |
         static_cast<uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

bool WritePng(const std::filesystem::path& path, int width_px, int height_px,
              std::span<const uint8_t> rgb) {
  if (width_px <= 0 || height_px <= 0) return false;
  const std::size_t expected =
      static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * 3;
  if (rgb.size() != expected) return false;
  PngImage png;
  png.get()->width = static_cast<png_uint_32>(width_px);
  png.get()->height = static_cast<png_uint_32>(height_px);
  png.get()->format = PNG_FORMAT_RGB;
  return png_image_write_to_file(png.get(), path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::optional<Image> ReadPng(const std::filesystem::path& path) {
  PngImage png;
  if (png_image_begin_read_from_file(png.get(), path.c_str()) == 0) return std::nullopt;
  png.get()->format = PNG_FORMAT_RGBA;
  Image image;
  image.width_px = static_cast<int>(png.get()->width);
  image.height_px = static_cast<int>(png.get()->height);
  image.rgba.resize(PNG_IMAGE_SIZE(*png.get()));
  if (png_image_finish_read(png.get(), nullptr, image.rgba.data(), 0, nullptr) == 0) {
    return std::nullopt;
  }
  return image;
}

}  // namespace iq
