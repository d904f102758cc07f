#pragma once
// Excel output and reports: report templates and books as files, the report
// run with its log, batch reports (mode AR, Creating report) and the task's
// own report template.
#include "reports/books/book_files.h"
#include "reports/books/sheet_protection.h"
#include "reports/books/xlsx_cell_grid.h"
#include "reports/report_log.h"
#include "reports/report_templates.h"
#include "reports/run/batch_reports.h"
#include "reports/run/book_recalculation.h"
#include "reports/run/report_run.h"
