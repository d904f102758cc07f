#pragma once
// Helpers of the simulation cases shared by their files, their runs and the
// groups dialog.

#include <QString>
#include <QStringList>

namespace voran {

// A list key (INPUT, OUTPUT) of case n read whole: control characters
// removed, trimmed, cut at the first ";". The file is made first when missing.
QString SimulationCaseList(int caseNumber, const QString& key);

// A reference in name form ("S<F1>") as a token ("[S<F1>]").
QString SimulationReferenceToken(const QString& reference);

// The non-blank items of a reference list, trimmed.
QStringList SplitSimulationReferences(const QString& list);

}  // namespace voran
