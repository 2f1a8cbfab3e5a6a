// A headless machine for the length of a scope: tests, fuzz targets,
// benchmarks and tools draw and run the program on it. The session installs
// its headless host (its own, or one it borrows), puts the machine into its
// power-on state, and on leaving resets the machine again and puts back the
// host in use before. It does not touch the program's state; callers that
// run program routines start them with `state = ProgramState{}`.
#pragma once

#include <optional>

#include "platform/host_in_use.h"
#include "platform/hosts/headless_host.h"

namespace iq {

class HeadlessSession {
 public:
  // On a headless host of its own.
  HeadlessSession() : HeadlessSession(HeadlessHost::Options{}) {}
  explicit HeadlessSession(HeadlessHost::Options options);
  // On `host`, which must outlive the session.
  explicit HeadlessSession(HeadlessHost& host);
  // Never throws (ResetMachine never raises), also while a ProgramEnd or a
  // failed test unwinds through it.
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  HeadlessHost& host() { return host_; }

 private:
  std::optional<HeadlessHost> owned_;  // empty when the host is borrowed
  HeadlessHost& host_;
  HostInUse in_use_;
};

}  // namespace iq
