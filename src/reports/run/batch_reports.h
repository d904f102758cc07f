#pragma once
// Reports without the report manager: batch mode AR of the command line fills
// the templates of a folder (or of a list) for a period given by its closing
// day and number of days, and Creating report fills the task's own template.
// A batch never waits for a window; its log is the day's report log.

#include "reports/cells/code_cells.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

struct BatchReportRequest {
    QStringList Names;        // templates; empty: every template of the folder not beginning with "~"
    QString TemplatesFolder;  // ends with "/"
    QString BooksFolder;      // ends with "/"
    QDate ClosingDay;
    int Days = 0;             // 0: from the first day of the closing day's month
    bool AppendDate = true;   // the closing day "YYMMDD" follows each book name
};

// The opening day of a batch period.
QDate BatchOpeningDay(const QDate& closingDay, int days);

// Runs the batch over the list of code cells it is handed and writes its
// report log; true when every template gave its book (false also when the
// folder holds no template). `findings`, when given, receives the lines the
// log holds of what went wrong.
bool CreateReportsBatch(std::vector<ReportCodeCell>& cells, const BatchReportRequest& request,
                        QStringList* findings = nullptr);

}  // namespace voran
