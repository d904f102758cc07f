#pragma once
// Values of PI sources and targets through the PI API (pi_api.h): the reader
// of a tag value and the export writer. Both do nothing when [MERIDO] PISDK
// is set; the PI SDK's reader and writer (pi_sdk.h) serve PI then.

#include <QString>

namespace voran {

// The value of the tag of PI source i for the period that ends at time: the
// snapshot for the method "SNAP", the value interpolated at time with the
// last-value flag (or the method "LAST"), else the summary of the method
// from time minus the balancing period to time. True when found.
bool ReadPiApiValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText);

// Writes the value of the tag at the start of the balancing period of
// `periodMinutes` that ends at t (the missing value removes the stored one);
// true when the PI API reported success. The preparation of the target has
// selected the server.
bool WritePiValue(int sourceIndex, int targetIndex, const QString& tag, double t, int periodMinutes, double value);

}  // namespace voran
