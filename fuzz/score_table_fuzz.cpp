// ComputeIq on arbitrary table bytes, for every age the age entry can
// produce. The first input byte is the score (0..60), the rest is the file
// "tabvys.iqc". Every look-up must end with a value the table can hold and
// texts that match it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/age_entry.h"
#include "evaluation/compute_iq.h"
#include "platform/console.h"
#include "platform/files.h"
#include "state/program_state.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

// The count again, apart from the program's, so the check does not follow it.
constexpr int kQuestions = 60;
// The largest IQ: the largest byte over the smallest age divisor.
constexpr int kMaxIq = 255 * 100 / 50;

// Every age reachable from the age entry's 18.0 by its up and down steps.
std::vector<double> AgesOfTheAgeEntry() {
  std::set<double> ages{18.0};
  std::vector<double> open{18.0};
  while (!open.empty()) {
    const double age = open.back();
    open.pop_back();
    for (const uint8_t key : {kScanUp, kScanDown}) {
      const double next = StepAge(age, key);
      if (ages.insert(next).second) open.push_back(next);
    }
  }
  return {ages.begin(), ages.end()};
}

std::string Right(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<double> ages = AgesOfTheAgeEntry();
  if (size == 0) return 0;
  const int score = data[0] % (kQuestions + 1);
  const std::string_view table(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzz::WriteFile("tabvys.iqc", table);

  fuzz::FuzzMachine machine;
  for (const double age : ages) {
    state = ProgramState{};
    state.score = static_cast<int16_t>(score);
    state.age = age;
    state.ageText = AgeText(age);
    const fuzz::RunResult result = machine.Run(ComputeIq);
    fuzz::RequireFinished(result, "ComputeIq");
    IQ_FUZZ_CHECK(result.outcome == fuzz::Outcome::kReturned);
    IQ_FUZZ_CHECK(!QuestionChannel().IsOpen());
    IQ_FUZZ_CHECK(state.AgeColumn >= 0 && state.AgeColumn <= 12);
    IQ_FUZZ_CHECK(state.tableValue >= 0 && state.tableValue <= 255 && state.tableValue != 227);
    IQ_FUZZ_CHECK(state.iq >= 0 && state.iq <= kMaxIq);
    if (age < 16.0) IQ_FUZZ_CHECK(state.iq == state.tableValue);
    IQ_FUZZ_CHECK(state.iqText == Right(state.iq, 3));
    IQ_FUZZ_CHECK(state.errorsText == Right(kQuestions - state.score, 2));
    IQ_FUZZ_CHECK(state.correctText == Right(state.score, 2));
  }
  return 0;
}
