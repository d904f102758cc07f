#pragma once
// The kinds of registered data sources (column SRC of the register): codes 1
// to 14, each with its caption among the language texts.

#include <QString>

namespace voran {

// The caption of a source kind; empty for a code outside 1 to 14.
QString GetSourceKindText(int kind);
// The code of a kind key ("ORA", "SQL", ... "MSQL"), compared without regard
// to case; 0 for any other text.
int SourceKindCode(const QString& key);

}  // namespace voran
