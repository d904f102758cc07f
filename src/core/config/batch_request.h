#pragma once
// A batch calculation request from the command line and the switches through
// which it reaches the import, the export, the history and the solver.

#include <QString>
#include <QStringList>

namespace voran {

// A request of the batch modes AC and GEE.
struct BatchRequest {
    QString Mode;           // "AC", "GEE" or empty; compared with the mode word
    QString StartText;      // d1: start of the date range
    QString EndText;        // d2: end of the date range
    int Step = 0;           // dS: minutes 1..1440; 0 = the task's balancing period
    bool NoHistory = false; // nH
    bool NoImport = false;  // nI
    bool NoExport = false;  // nE
    QString ExportPref;     // eP, upper-cased and trimmed
    double MaxStatus = 0;   // mS: above 0 replaces the solver's STATUSMAX
    double Qmin = 0;        // QMIN of the last period of a GEE run
    QString ResultMessage;  // message of a GEE run for the run log
    QString TaskPath;       // task path handed to the error management
};

extern BatchRequest gBatch;
// An empty request that resets gBatch; never written.
extern const BatchRequest gBatchEmpty;

// The batch switches of the current run.
extern bool gBatchNoImport;
extern bool gBatchNoExport;
extern bool gBatchNoHistory;
extern QString gBatchExportPref;
extern double gBatchMaxStatus;


// A report run requested by the command line (mode AR).
extern bool gReportRun;
extern double gReportDate;           // last day of the report period (day count)
extern int gReportDays;              // days of the period; 0 = from the first of gReportDate's month
extern QString gReportBaseFolder;    // folder of the report templates
extern QString gReportTemplateFolder;// folder into which the created reports go


}  // namespace voran
