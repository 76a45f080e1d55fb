// SPDX-License-Identifier: MIT
#include "model/settings.h"

#include <chrono>

namespace quillmere {

// Seeds with the milliseconds since midnight UTC, not local time, so a reading lies between 0 and
// 86,399,999.
std::uint64_t TimeOfDayClock::Read() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = now - floor<days>(now);
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace quillmere
