// The title and intro pictures on arbitrary bytes: ShowTitleScreen reads
// OBR1.OBR while it draws the title, then OBR2.OBR on the intro, and returns
// once the age entry has its ENTER; ShowIntroScreen alone reads OBR2.OBR.
// The first input byte chooses which pictures get the rest of the input
// (the other one gets a small valid picture; without the title only the
// intro runs), the adapter, and whether ENTER comes during the title picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/costs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/opening.h"
#include "screens/text_bitmap.h"
#include "state/program_state.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

constexpr uint8_t kBytesToTitle = 1;
constexpr uint8_t kBytesToIntro = 2;
constexpr uint8_t kMono = 4;
constexpr uint8_t kEnterDuringPicture = 8;

// Two key polls in a row with nothing between them: the program is in a
// wait loop (the title picture reads a character between its polls).
constexpr int64_t kIdlePass_us = cost::kKeyPoll_us;

bool PictureOpen(const char* name) {
  return PictureChannel().IsOpen() && PictureChannel().Name() == name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string small_picture(300, '0');
  fuzz::WriteFile(kTitlePicture.FileName(), mode & kBytesToTitle ? bytes : small_picture);
  fuzz::WriteFile(kIntroPicture.FileName(), mode & kBytesToIntro ? bytes : small_picture);

  fuzz::FuzzMachine machine;
  IQ_FUZZ_CHECK(machine.StartGraphics(mode & kMono ? kEga64 : kVga));
  // ENTER for the title: during its picture, or in the wait after it. Then
  // ENTER at each idle poll once the title is closed: the intro discards one
  // waiting key as it starts, the age entry takes the next (an ENTER waiting
  // while the intro picture is drawn).
  bool title_key = false;
  int age_keys = 0;
  int64_t last_poll_us = -1;
  machine.OnHandOver([&](int64_t now_us, bool waiting) {
    if (!waiting) return;
    const bool idle = now_us - last_poll_us == kIdlePass_us;
    last_poll_us = now_us;
    const bool title_open = PictureOpen(kTitlePicture.FileName());
    if (!title_key && title_open && (mode & kEnterDuringPicture || idle)) {
      PushKeyByte(kKeyEnter);
      title_key = true;
    }
    if (title_key && !title_open && PendingKeyBytes() == 0 && age_keys < 3) {
      PushKeyByte(kKeyEnter);
      ++age_keys;
    }
  });
  // The intro picture alone needs no title, whose fills make it slow.
  const bool title = (mode & kBytesToTitle) != 0;
  if (!title) {
    title_key = true;
    SetColor(15);
  }
  const fuzz::RunResult result = machine.Run(title ? ShowTitleScreen : ShowIntroScreen);
  fuzz::RequireFinished(result, title ? "ShowTitleScreen" : "ShowIntroScreen");
  IQ_FUZZ_CHECK(result.outcome == fuzz::Outcome::kReturned);
  IQ_FUZZ_CHECK(state.ageText == "18.0");
  IQ_FUZZ_CHECK(!PictureChannel().IsOpen());
  fuzz::CheckScreen();
  return 0;
}
