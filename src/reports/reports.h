#pragma once
// Excel output and reports: report templates and books as files, the report
// run with its log, batch reports (mode AR, Creating report), the task's own
// report template, the code cells of report templates with their evaluators
// (dates and texts, tags of the data sources, task variables from the
// history, water and steam properties, expressions, and values of earlier
// report books), the workbook of a run's results, the template check, the
// report manager's logic, and the arithmetic and names of the yields.
#include "reports/books/book_files.h"
#include "reports/books/sheet_protection.h"
#include "reports/books/template_books.h"
#include "reports/books/xlsx_cell_grid.h"
#include "reports/check/template_check.h"
#include "reports/cells/book_cells.h"
#include "reports/cells/cell_evaluators.h"
#include "reports/cells/code_cells.h"
#include "reports/cells/tag_cells.h"
#include "reports/cells/variable_cells.h"
#include "reports/report_log.h"
#include "reports/report_templates.h"
#include "reports/result_workbook.h"
#include "reports/run/batch_reports.h"
#include "reports/run/book_recalculation.h"
#include "reports/run/report_run.h"
#include "reports/yields/yield_values.h"
