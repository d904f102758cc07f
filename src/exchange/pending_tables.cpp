#include "exchange/pending_tables.h"

#include "core/messages/messages.h"
#include "exchange/import_lists.h"

namespace voran {

// The question's first line by what the import left: missing and zero values,
// missing ones only, zero ones only, or none.
static QString pendingTablesLine()
{
    const bool missing = CountMissingImportRows() > 0;
    const bool zero = CountZeroImportRows() > 0;
    if (missing && zero)
        return TaskText(2334);
    if (missing)
        return TaskText(1169);
    if (zero)
        return TaskText(2331);
    return QString();
}

void AskAboutPendingTables(bool& ok)
{
    ok = false;
    QString complete = TaskText(2335);
    if (complete.isEmpty())
        complete = TaskText(1170);
    QString otherwise = TaskText(2322);
    if (otherwise.isEmpty())
        otherwise = QStringLiteral("Otherwise the entire import will be canceled !");
    const QString question = pendingTablesLine() + QStringLiteral("\n") + complete + QStringLiteral("\n\n( ")
        + otherwise + QStringLiteral(" )");
    if (!AskYesNo(question, TaskCaption(), 0))
        return;
    gCancelled = false;
    ok = messages().showModal(QStringLiteral("frmMan")) && !gCancelled;
}

}  // namespace voran
