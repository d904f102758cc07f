#include "core/xlsx/excel_session.h"

namespace voran {

// Workbooks are written and read as files; no spreadsheet application is
// held between reports, so there is nothing to close.
void ReleaseExcel() {}

}  // namespace voran
