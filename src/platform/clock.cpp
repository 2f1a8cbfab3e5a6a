// The time of day and the busy loop, on the machine's virtual clock.
#include "platform/clock.h"

#include <algorithm>

#include "platform/costs.h"
#include "platform/machine.h"
#include "platform/machine_state.h"

namespace iq {

TimeOfDay Host::TimeOfDayAt(int64_t virtual_us) {
  const TimeOfDay start = StartTime();
  constexpr int64_t kDay_cs = 24LL * 3600 * 100;
  const int64_t start_cs =
      ((start.hour * 60LL + start.minute) * 60 + start.second) * 100 + start.hundredths;
  const int64_t now_cs = (start_cs + virtual_us / 10000) % kDay_cs;
  TimeOfDay t;
  t.hundredths = static_cast<uint16_t>(now_cs % 100);
  t.second = static_cast<uint16_t>(now_cs / 100 % 60);
  t.minute = static_cast<uint16_t>(now_cs / 6000 % 60);
  t.hour = static_cast<uint16_t>(now_cs / 360000);
  return t;
}

void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths) {
  Charge(cost::kCallOverhead_us);
  const TimeOfDay t = TimeOfDayNow();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  hundredths = t.hundredths;
}

void BusyWait(int decrements) {
  const int64_t total_us = static_cast<int64_t>(std::max(decrements, 0)) * cost::kBusyDecrement_us;
  if (total_us == 0) return;
  // The host hears of the wait at its start and may let it pass as a whole;
  // what it does not is charged in slices, so that it keeps presenting.
  VirtualClock& clock = TheMachine().clock;
  const int64_t end_us = clock.now_us + total_us;
  clock.work |= kBusyWaitWork;
  AddWaited(std::min(HandOver(false, end_us), total_us));
  while (clock.now_us < end_us) {
    const int64_t slice_us = std::min<int64_t>(end_us - clock.now_us, kAdvanceQuantum_us);
    const int64_t waited_us = AddWork(slice_us, kBusyWaitWork, end_us);
    if (waited_us > 0) AddWaited(std::min(waited_us, end_us - clock.now_us));
  }
}

}  // namespace iq
