#include "platform/hosts/web_damage.h"

#include <algorithm>
#include <cstddef>

namespace iq {

DamageRect ChangedRect(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before,
                       int width_px, int height_px) {
  const DamageRect whole{0, 0, width_px, height_px};
  const auto size = static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px);
  if (width_px <= 0 || height_px <= 0) return DamageRect{};
  if (now.size() != size || before.size() != size) return whole;

  int top = -1, bottom = -1, left = width_px, right = -1;
  for (int y = 0; y < height_px; ++y) {
    const auto row = static_cast<std::ptrdiff_t>(y) * width_px;
    const auto a = now.begin() + row, b = before.begin() + row;
    const auto first = std::mismatch(a, a + width_px, b).first;
    if (first == a + width_px) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, static_cast<int>(first - a));
    // The last differing pixel of the row, searched from its end.
    int last = width_px - 1;
    while (a[last] == b[last]) --last;
    right = std::max(right, last);
  }
  if (top < 0) return DamageRect{};
  return DamageRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace iq
