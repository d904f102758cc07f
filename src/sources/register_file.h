#pragma once
// The file of the register of data sources and export targets, as messages
// name it, and whether it can be read at all.

#include <QString>

namespace voran {

// The register file itself, CONF/DSOURCES.DB: the file messages name.
QString SourcesRegisterFile();
// True when the register exists and its table of sources can be read.
bool IsSourceRegisterReadable();

}  // namespace voran
