// The key and mouse event stream of whole runs: the real program (title,
// intro, age entry, sixty questions, results, menu, further runs) on small
// data files, with the input bytes turned into keys, pointer moves and
// button changes. Each event is delivered once the keyboard has been idle
// for a few polls, so short inputs reach far into a run. The input ends
// the program's run when its events are used up; until then the program
// must neither crash nor stop polling, and it may only end with exit code 0
// (the menu's second item or A in the quit dialog).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

constexpr int kDefaultIdlePolls = 4;
// Virtual time from one idle moment to the next, at most (the title picture
// and a question screen with its wipe take a few seconds).
constexpr int64_t kPerEvent_us = 15'000'000;

// Small files for every run: the first two questions of both layouts with a
// few figures, the others without drawing commands (their screens would
// only repeat the wipe and cost time), six or eight answers in turn; two
// small pictures and a score table.
void WriteRunFiles() {
  for (int q = 1; q <= 60; ++q) {
    const char correct = static_cast<char>(1 + q % 6);
    std::string bytes;
    if (q == 1) {
      bytes = {correct, 6, 7, 2, 5, 5, 1, 1, 50, 30, 20, 5, 10, 3, 10, 10, 60, 50};
    } else if (q == 2) {
      bytes = {correct, 8, 7, 1, 11, 5, 12, 2, 5, 5, 100, 60, 3, 4, 50, 30, 9};
    } else {
      bytes = {correct, static_cast<char>(q % 2 ? 6 : 8)};
    }
    bytes += static_cast<char>(255);
    fuzz::WriteFile(std::to_string(q) + ".iqc", bytes);
  }
  fuzz::WriteFile("OBR1.OBR", std::string(600, '0'));
  fuzz::WriteFile("OBR2.OBR", std::string(600, '1'));
  std::string table;
  for (int i = 0; i < 780; ++i) table += static_cast<char>(60 + i % 90);
  fuzz::WriteFile("tabvys.iqc", table);
}

constexpr int16_t kDrivers[] = {kVga, kVga, kVga, kEga64, kEga, kCga, kHercMono, kDetect};

// Turns the input bytes into events one at a time.
class EventStream {
 public:
  EventStream(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Ended() const { return next_ >= size_; }
  int idle_polls() const { return idle_polls_; }

  // Delivers the next event into the machine.
  void Deliver() {
    idle_polls_ = kDefaultIdlePolls;
    const uint8_t kind = Byte();
    switch (kind % 16) {
      case 0:
        PushKeyByte(kKeyEnter);
        return;
      case 1:
        PushKeyByte(kKeyEsc);
        return;
      case 2:
        PushKeyByte(kind < 128 ? 'N' : 'n');
        return;
      case 3:
        PushKeyByte(kind < 128 ? 'A' : 'a');
        return;
      case 4:
        PushExtendedKey(kScanUp);
        return;
      case 5:
        PushExtendedKey(kScanDown);
        return;
      case 6:
        PushExtendedKey(kScanLeft);
        return;
      case 7:
        PushExtendedKey(kScanRight);
        return;
      case 8:
        PushKeyByte("HPKM"[kind / 16 % 4]);
        return;
      case 9:
        PushKeyByte(Byte());  // any byte, a lone 0 included
        return;
      case 10:
        PushExtendedKey(Byte());
        return;
      case 11:
      case 12: {
        const int x = Byte() * 720 / 255;
        const int y = Byte() * 480 / 255;
        return SetMousePosition(x, y);
      }
      case 13:
        return SetMouseButtons(kind < 128 ? 1 : 0);
      case 14:
        return SetMouseButtons(static_cast<uint16_t>(Byte() & 7));
      default:
        idle_polls_ = Byte();  // the next event waits this many idle polls
        return;
    }
  }

 private:
  uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }

  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  int idle_polls_ = kDefaultIdlePolls;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  WriteRunFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int16_t driver = kDrivers[data[0] % std::size(kDrivers)];
  EventStream events(data + 1, size - 1);
  fuzz::FuzzMachine machine(
      {.virtual_us = static_cast<int64_t>(size + 4) * kPerEvent_us, .hand_overs = INT64_MAX});
  machine.host().options().driver = driver;
  int idle = 0;
  machine.OnHandOver([&](int64_t, bool waiting) {
    if (PendingKeyBytes() > 0 || !waiting) {
      if (PendingKeyBytes() > 0) idle = 0;
      return;
    }
    if (++idle < events.idle_polls()) return;
    if (events.Ended()) throw fuzz::InputEnded{};
    idle = 0;
    events.Deliver();
  });
  int code = -1;
  const fuzz::RunResult result = machine.Run([&] { code = RunProgram(machine.host()); });
  fuzz::RequireFinished(result, "whole run");
  if (result.outcome == fuzz::Outcome::kReturned) {
    if (driver == kDetect) {
      IQ_FUZZ_CHECK(code == 1);  // no adapter: the first drawing ends the program
    } else {
      IQ_FUZZ_CHECK(code == 0);
      IQ_FUZZ_CHECK(InTextMode());
      IQ_FUZZ_CHECK(state.keepRunning == 0 || state.lastByte == 'A' || state.lastByte == 'a');
    }
  }
  return 0;
}
