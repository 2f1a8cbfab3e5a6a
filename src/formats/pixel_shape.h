// The shape of a pixel of the 640 x 350 screen shown at 4:3: a pixel's height
// is 35/48 of its width, so a length upwards covers 35/48 as many rows as
// the same length across covers columns. The kernel's circles, iqc's
// extents and mkquestions' figures all correct by it.
#pragma once

namespace iq {

inline constexpr int kPixelHeightNum = 35;
inline constexpr int kPixelHeightDen = 48;
inline constexpr double kPixelHeightRatio = static_cast<double>(kPixelHeightNum) / kPixelHeightDen;

// A circle's y radius for its x radius: radius * 35 / 48, rounded half up
// (for radii of either sign, in the type of the radius).
template <typename Int>
constexpr Int CircleYRadius(Int radius) {
  return (2 * radius * kPixelHeightNum + kPixelHeightDen) / (2 * kPixelHeightDen);
}

// `across` pixels across as pixels upwards, not rounded: across * 35 / 48.
constexpr double AcrossAsRows(double across) { return across * kPixelHeightNum / kPixelHeightDen; }

}  // namespace iq
