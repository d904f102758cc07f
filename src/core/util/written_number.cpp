#include "core/util/written_number.h"

#include <charconv>
#include <cmath>

namespace voran {

double WrittenValue(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    double value = x;
    std::from_chars(buf, written.ptr, value);
    return value;
}

QString ShortestNumberText(double x)
{
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, WrittenValue(x));
    return QString::fromLatin1(buf, written.ptr - buf);
}

}  // namespace voran
