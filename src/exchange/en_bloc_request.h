#pragma once
// What the en-bloc update's window holds when OK is pressed, and what it
// makes of it: whether OK may be pressed, whether the update needs a task or
// the user's word for every task of the folder, and which update runs. Plain
// values in, decisions out: frmImp3 reads its controls into the request and
// shows the answer.

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

struct EnBlocRequest {
    bool everyTask = false;            // every task of the task folder
    QString oldSource;
    QString newSource;
    QString workbookText;              // the workbook box; empty when none is chosen
    QString workbookFolder;            // the chosen workbook, see FindTagWorkbook
    QString workbookName;
    std::optional<QString> sheet;      // nothing when no sheet is chosen
    std::optional<QString> oldColumn;  // nothing when no column is chosen
    std::optional<QString> newColumn;
};

// The tags are replaced from a sheet: a workbook, its sheet and both columns are chosen.
bool EnBlocTakesTags(const EnBlocRequest& request);

// OK may be pressed: both sources are named, or the old source and the tag sheet.
bool EnBlocMayStart(const EnBlocRequest& request);

// What OK does before the update.
enum class EnBlocStart {
    Run,           // the update of the open task runs
    NoTask,        // no task is open: it beeps (an empty name would mean every task)
    AskEveryTask,  // the user confirms the update of every task of the folder
};
EnBlocStart EnBlocStartOf(const EnBlocRequest& request, const QString& taskName);

// Runs the update the request asks for on the task `taskName` of the folder,
// or on every task of it: the tags from the sheet, or the source only (see
// UpdateTaskDefinitions). Returns 0 or the negated error number.
int RunEnBlocUpdate(const EnBlocRequest& request, const QString& taskFolder, const QString& taskName,
                    QStringList& lines);

}  // namespace voran
