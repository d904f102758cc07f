#pragma once
// Steps of the conversion of older tasks that work on gTask alone.

#include <QString>

namespace voran {

// Versions below 10004: the property model of every stream from the old
// data: hydraulic streams by their old density or viscosity kind, other
// streams with a positive old diameter from the heat node of one end.
void DeriveLegacyPropertyModels();

// Versions 7000 to 7999: density and viscosity values become fixed auxiliary
// variables, every equation a model equation, and what the minor version
// lacked is emptied or set.
void ConvertVersion7Task(int version);

// Starts the log file anew with the listing title, the balance header and the
// errors and warnings heading, and makes it the current run log.
void StartErrorsWarningsLog(const QString& log);

}  // namespace voran
