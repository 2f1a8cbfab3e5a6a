// Replay scripts: one command a line, `#` starts a comment, a UTF-8 byte
// order mark at the start is skipped. The whole script is parsed before
// anything runs, so a mistake is reported with its line before the program
// starts; the words it quotes have their control characters escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "replay/state_fields.h"

namespace iq::replay {

struct KeyStroke {
  bool extended = false;  // queued as 0, then `code`
  uint8_t code = 0;
  bool operator==(const KeyStroke&) const = default;
};

struct Wait {
  int64_t ms = 0;
};
struct QueueKeys {  // `key` and `type`
  std::vector<KeyStroke> keys;
};
struct MoveMouse {
  int x_px = 0;
  int y_px = 0;
};
struct SetButton {
  uint16_t button_bit = 1;  // 1 left, 2 right
  bool down = true;
};
struct Shot {
  std::string path;
};
struct SaveState {
  std::string path;
};
struct Until {
  const StateField* field = nullptr;
  FieldValue value;
  int64_t max_ms = 600'000;
};

using Action = std::variant<Wait, QueueKeys, MoveMouse, SetButton, Shot, SaveState, Until>;

struct Command {
  int line = 0;
  Action action;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ScriptError> error;  // the first mistake; commands are then incomplete
};

ParsedScript ParseScript(std::string_view text);

// The longest script read: far beyond any session's, short of a file that
// would only fill memory.
inline constexpr std::size_t kMaxScriptSize_bytes = 4 << 20;

// `text` with every control character (below 32, and 127) as \xNN, so that a
// message shows it instead of sending it to the terminal.
std::string Printable(std::string_view text);

// The key a `key` argument names: ENTER, ESC, UP, DOWN, LEFT, RIGHT, HOME,
// END, PGUP, PGDN, INS, DEL, F1..F10, SPACE, BACKSPACE, TAB (in any case),
// or a single printable ASCII character as itself.
std::optional<KeyStroke> KeyByName(std::string_view name);

}  // namespace iq::replay
