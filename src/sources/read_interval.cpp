#include "sources/read_interval.h"

#include "core/platform/platform.h"

namespace voran {

SourceInterval GetSourceInterval(int stamp, double time, int periodMinutes)
{
    const double p = periodMinutes;
    switch (stamp) {
    case 1: return {AddMinutes(time, -p / 2.0), AddMinutes(time, p / 2.0)};
    case 2: return {AddMinutes(time, -p + 1.0 / 60.0), AddMinutes(time, 1.0 / 60.0)};
    default: return {AddMinutes(time, -p), time};
    }
}

}  // namespace voran
