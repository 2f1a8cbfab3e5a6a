// A scope in which one host is the platform's: installed when the guard is
// made, and the host that was installed before put back when it goes, so
// guards nest (a test's session around RunProgram's own guard).
#pragma once

#include "platform/host.h"
#include "platform/machine.h"

namespace iq {

class HostInUse {
 public:
  explicit HostInUse(Host& host) : previous_(&CurrentHost()) { UseHost(&host); }
  HostInUse(const HostInUse&) = delete;
  HostInUse& operator=(const HostInUse&) = delete;
  ~HostInUse() { UseHost(previous_); }

 private:
  Host* previous_;  // the host in use before, the platform's null host if none
};

}  // namespace iq
