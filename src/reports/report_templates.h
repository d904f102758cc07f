#pragma once
// The task's own report template, <task>.xltx in the task folder: one sheet
// REPORT whose head (A1 the program, A2 the task, A3 and B3 the balance
// interval "#D:BTS") is filled again from the loaded task at every run, and
// Creating report, which fills it into the book <task>.xlsx beside it.

#include "reports/cells/code_cells.h"

#include <QDate>
#include <QString>

#include <vector>

namespace voran {

// The paths of the task's template and book; empty without a task.
QString TaskReportTemplatePath();
QString TaskReportBookPath();

// Creates the task's report template when it has none; false when it does
// not exist afterwards. An older book <task>.xls is converted to <task>.xlsx
// when a spreadsheet program is installed.
bool CreateTaskReportTemplate();

// The day on which the task's balancing period starts (the period that ends
// at its balancing end; today without one).
QDate TaskReportDay();

// Fills the task's template for that day into the task's book over the list
// of code cells it is handed; true when the book was saved.
bool CreateTaskReport(std::vector<ReportCodeCell>& cells);

}  // namespace voran
