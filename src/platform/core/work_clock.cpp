/*
 * Reads either the counted work or the steady wall clock times its rate.
 */
#include "platform/core/work_clock.h"

#include <chrono>

namespace engine {

double WorkClock::Now() const {
  if (counts_) return counted_;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() * wallRate_;
}

}  // namespace engine
