#include "common/abrupt_end.h"

#include <atomic>

namespace tirmo::common {
namespace {

// Read from a signal handler: a lock-free atomic is the one shared value a handler may touch.
std::atomic<AbruptEndAction> action{nullptr};
static_assert(std::atomic<AbruptEndAction>::is_always_lock_free);

}  // namespace

void setAbruptEndAction(AbruptEndAction newAction) {
  action.store(newAction);
}

void runAbruptEndAction() {
  if (const AbruptEndAction current = action.load()) current();
}

}  // namespace tirmo::common
