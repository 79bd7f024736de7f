/*
 * Steps from the old deadline, so short delays are caught up, but restarts from now beyond
 * stallLimit.
 */
#include "sim/app/shell/tick_pacing.h"

namespace lanivox {

std::int64_t nextTickDeadline(std::int64_t deadline, std::int64_t now, std::int64_t period,
                              std::int64_t stallLimit) {
  const std::int64_t next = deadline + period;
  if (now - next > stallLimit) return now + period;
  return next;
}

}  // namespace lanivox
