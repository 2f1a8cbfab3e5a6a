#include "platform/hosts/headless_session.h"

#include "platform/machine.h"

namespace iq {

HeadlessSession::HeadlessSession(HeadlessHost::Options options)
    : owned_(std::in_place, options), host_(*owned_), in_use_(host_) {
  ResetMachine();
}

HeadlessSession::HeadlessSession(HeadlessHost& host) : host_(host), in_use_(host_) {
  ResetMachine();
}

HeadlessSession::~HeadlessSession() { ResetMachine(); }

}  // namespace iq
