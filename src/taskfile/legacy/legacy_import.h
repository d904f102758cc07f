#pragma once
// Measurement definitions read from an old task's import definitions file
// into the columns kept beside the task's lists.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

// Fills gLegacyImport from an import definitions file: per stream (and, for a
// stream that is its own master in a task of several components, per
// component), then per temperature, pressure and roughness an unused text,
// the definition, the type letter and, for type "M", the maximum error. A
// block in which any item cannot be read is taken from the task itself
// instead (its measured values as definitions, which name no source). False
// when the file cannot be opened.
bool ReadLegacyImportFile(const QString& path);

// Sets the measurement definitions of the task's streams, concentrations,
// temperatures, pressures and roughnesses from the file; false (nothing
// changed) when it is missing or cannot be read.
bool ImportLegacyMeasurementDefinitions(const QString& path);

// The current measurement definition for an old one: its source, tag and unit
// (the definition's own, or the given default when it has none or "*"),
// without threshold, flag or reference; empty when the definition holds no
// ":" or source, tag or unit is empty.
QString LegacyDefinitionToSource(const QString& definition, const QString& unit);

}  // namespace voran
