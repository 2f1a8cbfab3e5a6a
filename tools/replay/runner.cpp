#include "replay/runner.h"

#include <type_traits>

#include "common/png_io.h"
#include "common/write_file.h"
#include "platform/machine.h"
#include "replay/state_fields.h"
#include "state/program_state.h"

namespace iq::replay {
namespace {

std::string StateSnapshot(int64_t now_us) {
  const JsonMember extra[] = {
      {"virtualMs", std::to_string(now_us / 1000)},
      {"graphicsActive", GraphicsActive() ? "true" : "false"},
      {"pointerVisible", Pointer().Visible() ? "true" : "false"},
  };
  return StateJson(state, extra);
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<Command> commands, Options options)
    : commands_(std::move(commands)), options_(options) {}

void ScriptRunner::OnHandOver(int64_t now_us) {
  // The program resets the machine when it starts; the missing mouse is
  // therefore set at the hand-overs, which all come after the reset.
  if (!options_.mouse_present) SetMousePresent(false);
  if (pending_ && !PendingDone(now_us)) return;
  pending_.reset();
  while (next_ < commands_.size()) {
    const Command& command = commands_[next_++];
    Execute(command, now_us);
    if (pending_) {
      if (!PendingDone(now_us)) return;  // `wait 0` or an `until` already met go straight on
      pending_.reset();
    }
  }
  throw ScriptExhausted{now_us};
}

bool ScriptRunner::PendingDone(int64_t now_us) {
  const Command& command = *pending_->command;
  if (std::holds_alternative<Wait>(command.action)) return now_us >= pending_->deadline_us;
  const Until& until = std::get<Until>(command.action);
  if (until.field->read(state) == until.value) return true;
  if (now_us > pending_->deadline_us) {
    throw ScriptFailure{command.line, std::string(until.field->name) + " did not become " +
                                          FieldValueJson(until.value) + " within " +
                                          std::to_string(until.max_ms) + " ms"};
  }
  return false;
}

void ScriptRunner::Execute(const Command& command, int64_t now_us) {
  std::visit(
      [&](const auto& action) {
        using T = std::decay_t<decltype(action)>;
        if constexpr (std::is_same_v<T, Wait>) {
          pending_ = Pending{&command, now_us + action.ms * 1000};
        } else if constexpr (std::is_same_v<T, Until>) {
          pending_ = Pending{&command, now_us + action.max_ms * 1000};
        } else if constexpr (std::is_same_v<T, QueueKeys>) {
          for (const KeyStroke& key : action.keys) {
            if (key.extended) {
              PushExtendedKey(key.code);
            } else {
              PushKeyByte(key.code);
            }
          }
        } else if constexpr (std::is_same_v<T, MoveMouse>) {
          SetMousePosition(action.x_px, action.y_px);
        } else if constexpr (std::is_same_v<T, SetButton>) {
          buttons_ = action.down ? static_cast<uint16_t>(buttons_ | action.button_bit)
                                 : static_cast<uint16_t>(buttons_ & ~action.button_bit);
          SetMouseButtons(buttons_);
        } else if constexpr (std::is_same_v<T, Shot>) {
          if (!WriteScreenPng(action.path)) {
            throw ScriptFailure{command.line, "cannot write " + action.path};
          }
        } else if constexpr (std::is_same_v<T, SaveState>) {
          if (!WriteBytesToFile(action.path, StateSnapshot(now_us))) {
            throw ScriptFailure{command.line, "cannot write " + action.path};
          }
        }
      },
      command.action);
}

}  // namespace iq::replay
