#pragma once
// Excel output and reports.
#include "reports/excel_session.h"
#include "reports/report_templates.h"
#include "reports/excel_sheets.h"
