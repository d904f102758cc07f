#pragma once
// Readable failure messages for the parts of a measurement definition.

#include "equations/measurements/measurement_definitions.h"

#include <ostream>

namespace voran {

inline void PrintTo(const MeasurementSpec& s, std::ostream* os)
{
    *os << "{" << s.Source.toStdString() << " | " << s.Tag.toStdString() << " | " << s.Unit.toStdString() << " | "
        << s.Threshold.toStdString() << " | " << s.Flag.toStdString() << " | " << s.Reference.toStdString() << "}";
}

}  // namespace voran
