#pragma once
// Excel output and reports: report templates and books as files, the report
// run with its log, batch reports (mode AR, Creating report), the task's own
// report template, the code cells of report templates with their evaluators
// (dates and texts, tags of the data sources, task variables from the
// history, water and steam properties, expressions, and values of earlier
// report books), the workbook of a run's results, the template check, the
// report manager's logic, and the arithmetic and names of the yields.
#include "reports/books/book_files.h"
#include "reports/cells/code_cells.h"
#include "reports/correlation_workbook.h"
#include "reports/definition_workbook.h"
#include "reports/history_workbook.h"
#include "reports/report_log.h"
#include "reports/report_templates.h"
#include "reports/result_tables.h"
#include "reports/result_workbook.h"
#include "reports/run/batch_reports.h"
#include "reports/views/node_balance_view.h"
#include "reports/views/production_view.h"
