#include "sources/file_sources.h"

namespace voran {

QString gSqlHint;

}  // namespace voran
