// The arithmetic of the 1 ms tick's deadlines, apart from any clock, so it can be tested.
#pragma once

#include <cstdint>

namespace lanivox {

inline constexpr std::int64_t kTickPeriodNs = 1'000'000;
// A tick this late means the process was stopped (suspend, debugger): start afresh from now
// rather than running the missed ticks in a burst.
inline constexpr std::int64_t kTickStallLimitNs = 100'000'000;

// The deadline after `deadline`, for a tick that ran at `now` (both on one monotonic clock, in
// nanoseconds). Normally one period later, so late ticks catch up and the long-run rate stays
// exact; after a stall, one period from now.
std::int64_t nextTickDeadline(std::int64_t deadline, std::int64_t now,
                              std::int64_t period = kTickPeriodNs,
                              std::int64_t stallLimit = kTickStallLimitNs);

}  // namespace lanivox
