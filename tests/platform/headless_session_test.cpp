// The headless session and the host guard: which host is in use inside and
// after them, and the machine's power-on state at both ends, also when the
// body ends the program by throwing.
#include "platform/hosts/headless_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/graphics.h"
#include "platform/host_in_use.h"
#include "platform/hosts/headless_host.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace iq {
namespace {

// Leaves something on the machine that a reset takes away.
void Dirty() {
  Charge(5'000);
  PushKeyByte('x');
}

bool AtPowerOn() { return VirtualNow_us() == 0 && PendingKeyBytes() == 0 && !GraphicsActive(); }

TEST(HostInUse, PutsBackTheHostInUseBefore) {
  HeadlessHost outer, inner;
  const Host* before = &CurrentHost();
  {
    const HostInUse outer_in_use(outer);
    EXPECT_EQ(&CurrentHost(), &outer);
    {
      const HostInUse inner_in_use(inner);
      EXPECT_EQ(&CurrentHost(), &inner);
    }
    EXPECT_EQ(&CurrentHost(), &outer) << "a nested guard gives the outer host back";
  }
  EXPECT_EQ(&CurrentHost(), before);
}

TEST(HeadlessSession, InstallsItsHostAndResetsTheMachineAtBothEndsHoweverTheBodyLeaves) {
  const struct {
    const char* what;
    bool borrowed;
    bool body_ends_program;
  } kCases[] = {
      {"own host, body returns", false, false},
      {"own host, body ends the program", false, true},
      {"borrowed host, body returns", true, false},
      {"borrowed host, body ends the program", true, true},
  };
  // The host in use around the sessions, so that "put back" is told apart
  // from "none installed".
  HeadlessHost outside;
  const HostInUse outside_in_use(outside);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const HeadlessHost::Options options{.driver = kEgaMono};
    HeadlessHost lent(options);
    Dirty();
    bool ended = false;
    try {
      std::optional<HeadlessSession> session;
      if (c.borrowed) {
        session.emplace(lent);
      } else {
        session.emplace(options);
      }
      EXPECT_EQ(&CurrentHost(), &session->host());
      EXPECT_EQ(&session->host() == &lent, c.borrowed);
      EXPECT_TRUE(AtPowerOn()) << "reset when the session starts";
      int16_t driver = 0, mode = 0;
      DetectGraph(driver, mode);
      EXPECT_EQ(driver, kEgaMono) << "the session's host answers";
      Dirty();
      if (c.body_ends_program) EndProgram(3);
    } catch (const ProgramEnd& end) {
      ended = end.code == 3;
    }
    EXPECT_EQ(ended, c.body_ends_program);
    EXPECT_EQ(&CurrentHost(), &outside);
    EXPECT_TRUE(AtPowerOn()) << "reset when the session ends";
  }
}

}  // namespace
}  // namespace iq
