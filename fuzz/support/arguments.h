// Arguments for the kernel's operations, drawn from a fuzz input: mostly
// values near the screen, but also the extremes of int and 16 bits, and the
// screen's edges, where off-by-one and overflow faults live.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace iq::fuzz {

inline constexpr std::array<int, 16> kEdgeValues = {
    INT_MIN, INT_MIN + 1, -65536, -32768, -1000, -1,  0,     1,
    255,     319,         349,    350,    639,   640, 32767, INT_MAX};

// A coordinate, radius, angle or colour.
inline int AnyInt(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      return in.PickValueInArray(kEdgeValues);
    case 1:
      return in.ConsumeIntegral<int>();
    case 2:
      return in.ConsumeIntegralInRange<int>(-2000, 2000);
    default:
      return in.ConsumeIntegralInRange<int>(-20, 700);
  }
}

// A real: ordinary values, the extremes, infinities and NaN.
inline double AnyReal(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: {
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double value = 0.0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 1:
      return in.PickValueInArray<double>(
          {0.0, -0.0, 1e-300, -1e-300, 1e300, -1e300, std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
           std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
           std::numeric_limits<double>::lowest()});
    case 2:
      return in.ConsumeFloatingPoint<double>();
    default:
      return in.ConsumeFloatingPointInRange<double>(-400.0, 800.0);
  }
}

// A text of up to 300 bytes, any byte values.
inline std::string AnyText(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(300); }

}  // namespace iq::fuzz
