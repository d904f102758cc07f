#pragma once
// Whether the property models of streams and heat nodes can deliver what the
// balances will ask of them. They run on the task as it will be solved:
// values in internal units and start values set (the task check before
// calculation prepares both). The detail codes have texts by
// GetPropertyErrorText: 4 density, 7 phase states, 8 calculation approach,
// 12 pressure drop, 13 flow-rate conversion, 14 concentration conversion,
// 15 strapping table (flow function), 16 property model.

#include <QString>

namespace voran {

// Can the stream's conversions and special quantities be computed at all?
// True when the code stays 0.
bool IsStrmModelAvailable(int stream, int& code);

// The stream's flow and concentrations against its property model (values
// in internal units): -1 when its conversions can be computed, otherwise the
// detail code of IsStrmModelAvailable.
int CheckStreamConcentrations(int stream);

// Do the states at the two ends of the stream lead to the same kind of
// property calculation? True when the code stays 0.
bool IsStrmModelCompatible(int stream, int& code);

// The verdict on the two ends of a pipe (code 0 or 7): for a water method
// the liquid fractions may differ by at most 0.05, for any other method the
// densities by at most a factor of 2. A density that is not positive gives 16.
int PipeEndsCompatibility(int code, double density1, double density2, double phase1, double phase2);

// Can the enthalpies, formation heats and reaction heats of a heat node be
// computed? True when the reason is empty after trimming. Without a log path
// the first failure ends the check and is the reason; with one every failure
// is appended to that log as prefix, language text 50, a blank, the node's
// name, ": " and the failure, and the reason is the last failure.
bool IsHNodeModelAvailable(int heatNode, const QString& logPath, QString& reason, const QString& prefix);

}  // namespace voran
