#pragma once
// Excel output and reports: the task's report template, and the code cells of
// report templates with their evaluators (dates and texts, tags of the data
// sources, task variables from the history, water and steam properties,
// expressions, and values of earlier report books).
#include "reports/cells/book_cells.h"
#include "reports/cells/cell_evaluators.h"
#include "reports/cells/tag_cells.h"
#include "reports/cells/variable_cells.h"
#include "reports/report_templates.h"
#include "reports/result_workbook.h"
