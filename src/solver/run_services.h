#pragma once
// What a calculation run asks of the layers above the engine: the results
// listing it writes, the report template of the task, the data time and the
// measured values of the stock streams, values of the history, the offers
// to store into the history and to export after an interactive run, and
// the table of results. Start-up installs them; without them a run writes,
// reads and offers nothing of the kind.

#include "core/task/task.h"

#include <QString>

#include <functional>

namespace voran {

class StatusPanels;
struct RunFileNames;

// Where a value read from the history came from.
struct HistoryReadInfo {
    QString Label;              // where the value came from and its unit
    QString Type;               // the stored measurement type
    double Error = 0;
    bool NotFromHistory = true;
    int FlowBasis = 0;          // for kind M: the amount kind of the stored unit
};

struct RunServices {
    // The listing's head before the first iteration, and the whole listing
    // after a successful solve.
    std::function<bool(const RunFileNames& files)> StartListing;
    std::function<bool(const QString& path)> WriteListing;
    std::function<bool()> CreateReportTemplate;
    // Asks for the end of the balancing period; false when cancelled.
    std::function<bool(QString& dataTime)> AskDataTime;
    std::function<int(StatusPanels* form, int method, int mode, const bool& stop, QString& message)>
        ImportMeasuredValues;
    std::function<double(Kind kind, int item, int component, const QString& time, HistoryReadInfo& info)>
        ReadHistoryValue;
    std::function<bool()> HistoryHasPeriods;
    std::function<void(StatusPanels* form)> OfferSaveToHistory;
    std::function<void(StatusPanels* form)> OfferExport;
    // The results of the task as the result workbook shows them.
    std::function<Table2D<QString>()> ResultsTable;
    // Writes the current task beside the task file under its name + suffix.
    std::function<bool(const QString& suffix)> WriteTaskCopy;
};

RunServices& runServices();

}  // namespace voran
