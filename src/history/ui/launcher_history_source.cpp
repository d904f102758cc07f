/*
 * Finds the SQL source of the shared history and turns it into the text the launcher shows.
 * GetLauncherHistoryDb tries the configuration first and falls back to PickHistorySource, which
 * writes the choice there so that a later start can skip the picker. HistoryDataLine and
 * HistoryDataLineId are a pair: the launcher keeps the line in a label and reads the ID back from
 * it.
 */
#include "history/ui/launcher_history_source.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/error_management_tasks.h"
#include "ui/equations/item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"

namespace voran {

namespace {

// The servers that can hold the shared history, as the picker's kind lists them.
const QString kHistorySourceKinds = QStringLiteral("SQL,PGS");

}  // namespace

// The file name is appended directly, so gFolders.Conf has to end with its separator.
QString LauncherConfigFile() { return gFolders.Conf + QStringLiteral("VORAN.CFG"); }

bool PickHistorySource(const QString& current, QString& id, QString& description)
{
    const SelectionRequest callers = gSelection;
    const std::optional<SelectionRequest> chosen = PickItem(PickCode::SQLMinus, current);
    // Put back before the result is examined, so a cancelled pick restores the request too.
    gSelection = callers;
    if (!chosen || chosen->Id.trimmed().isEmpty())
        return false;
    id = chosen->Id.trimmed();
    description = chosen->Text;
    CollapseBlanks(description);
    if (!SetProfileString(LauncherConfigFile(), QStringLiteral("HISTORY"), QStringLiteral("TYP"), id))
        Beep();
    return true;
}

QString GetLauncherHistoryDb(const QString& current, QString& description, QString& error)
{
    description.clear();
    error.clear();
    QString id = ReadConfiguredHistoryDb(LauncherConfigFile());
    // The result can be ignored: a cancelled pick leaves id empty, which the next test turns into
    // the error.
    if (id.isEmpty())
        PickHistorySource(current, id, description);
    if (id.isEmpty())
        error = QStringLiteral("Database (SQL Server) not selected !");
    return id;
}

QString HistorySourceDescription(const QString& id)
{
    const StringTable sources = ListSqlServerSources(kHistorySourceKinds);
    for (int row = 0; row <= sources.Upper1(); ++row) {
        if (sources.At(row, 0).trimmed().compare(id.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        QString description = sources.At(row, 1);
        CollapseBlanks(description);
        return description;
    }
    return {};
}

QString HistoryDataLine(const QString& id, const QString& description)
{
    if (description.isEmpty())
        return id;
    return id + QStringLiteral("  [") + description + u']';
}

QString HistoryDataLineId(const QString& line)
{
    const QString text = line.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    // In "S1  [Main]" the first blank is at 2, which gives "S1".
    return blank < 0 ? text : text.left(blank);
}

}  // namespace voran
