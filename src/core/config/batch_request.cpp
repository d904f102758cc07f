#include "core/config/batch_request.h"

namespace voran {

BatchRequest gBatch;
const BatchRequest gBatchEmpty;

bool gBatchNoImport = false;
bool gBatchNoExport = false;
bool gBatchNoHistory = false;
QString gBatchExportPref;
double gBatchMaxStatus = 0;

bool gReportRun = false;
double gReportDate = 0;
int gReportDays = 0;
QString gReportBaseFolder;
QString gReportTemplateFolder;

}  // namespace voran
