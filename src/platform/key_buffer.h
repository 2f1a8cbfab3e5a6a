// The BIOS keyboard buffer: a ring of kKeyBufferStrokes key strokes, never
// allocated, with the scan code of an extended key whose 0 was read. Inside
// the platform only; machine.h says how it fills and empties.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace iq {

// One key stroke: a character, or an extended key.
struct KeyStroke {
  uint8_t code = 0;
  bool extended = false;  // read as 0, then `code`
};

class KeyBuffer {
 public:
  // False when the buffer is full: the stroke is dropped.
  bool Push(KeyStroke stroke) {
    if (count_ == strokes_.size()) return false;
    strokes_[(head_ + count_) % strokes_.size()] = stroke;
    ++count_;
    return true;
  }
  bool Empty() const { return count_ == 0 && !kept_scan_; }
  // The bytes still to be read: the strokes' and a kept scan code.
  std::size_t Bytes() const {
    std::size_t bytes = kept_scan_ ? 1 : 0;
    for (std::size_t i = 0; i < count_; ++i) {
      bytes += strokes_[(head_ + i) % strokes_.size()].extended ? 2 : 1;
    }
    return bytes;
  }
  // The next byte; the buffer must not be empty.
  uint8_t Read() {
    if (kept_scan_) {
      const uint8_t scan = *kept_scan_;
      kept_scan_.reset();
      return scan;
    }
    const KeyStroke stroke = strokes_[head_];
    head_ = (head_ + 1) % strokes_.size();
    --count_;
    if (!stroke.extended) return stroke.code;
    kept_scan_ = stroke.code;
    return 0;
  }

 private:
  std::array<KeyStroke, kKeyBufferStrokes> strokes_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::optional<uint8_t> kept_scan_;  // of the extended key whose 0 was read
};

}  // namespace iq
