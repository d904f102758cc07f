#include "refdata/components_edits.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "refdata/components_seed.h"

#include <QSqlDatabase>

namespace voran {

namespace {

const QString kNoElements = QStringLiteral("Define some elements first!");
const QString kNoFormationHeat = QStringLiteral("No formation heat defined!");

// A statement that could not run at all (the file, not the row, is at fault).
bool failedOutright(const ExecResult& r)
{
    return r.error.failed() && r.error.number != dberr::kDuplicateKey;
}

// The count of a counting statement; -1 when it cannot be read.
qint64 countRows(const Db& db, const SqlStatement& statement)
{
    bool found = false;
    const QString text = RetrieveStrValue(db, statement, false, &found);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return found && ok ? n : -1;
}

bool reportEmpty(qint64 count, bool showMessage, const QString& emptyText)
{
    if (count > 0)
        return false;
    if (showMessage) {
        if (count < 0)
            ShowError(GetText(2016));
        else if (!emptyText.isEmpty())
            ShowError(emptyText);
    }
    return true;
}

QStringList names(const Db& db, const SqlStatement& statement)
{
    return ReadRecordsetColumn(OpenRecordset(db, statement), QStringLiteral("NAME"));
}

// Refuses the deletion when `users` is not empty, naming them.
bool refused(const QStringList& users, int textNumber, const QString& name)
{
    if (users.isEmpty())
        return false;
    Beep();
    MsgBox(GetText(textNumber).arg(name, users.join(QStringLiteral(", "))), MsgButtons::Ok, MsgIcon::Exclamation, name);
    return true;
}

}  // namespace

QString ComponentsEditorCaption(int kindText)
{
    return GetText(1852) + QStringLiteral(": ") + GetText(kindText) + QStringLiteral(" (VFCH.MDB)");
}

bool OpenComponentsForEditing(Db& db, const QString& caption)
{
    CloseComponentsDatabase();
    // A damaged file is put aside and written anew (one message says so), or
    // stays closed: an editor never works on a file that failed its check.
    if (!EnsureComponentsDatabase(caption, false) || !CheckComponentsDatabase(db))
        CloseObject(db);
    return db.isOpen();
}

RowDelete DeleteInOneTransaction(const Db& db, const QList<SqlStatement>& statements)
{
    QSqlDatabase connection = db.connection();
    connection.transaction();
    for (const SqlStatement& s : statements) {
        if (RunStatement(db, s).error.failed()) {
            connection.rollback();
            ShowError(GetText(891));
            return RowDelete::Failed;
        }
    }
    if (!connection.commit()) {
        connection.rollback();
        ShowError(GetText(891));
        return RowDelete::Failed;
    }
    return RowDelete::Deleted;
}

RowSave SaveOneRow(const Db& db, const SqlStatement& first, const SqlStatement& second)
{
    if (!db.isOpen())
        return RowSave::Failed;
    const ExecResult a = RunStatement(db, first);
    if (!a.error.failed() && a.rowsAffected > 0)
        return RowSave::Saved;
    const ExecResult b = RunStatement(db, second);
    if (!b.error.failed() && b.rowsAffected > 0)
        return RowSave::Saved;
    return failedOutright(a) && failedOutright(b) ? RowSave::Failed : RowSave::NotSaved;
}

bool IsComponentTableEmpty(const Db& db, const QString& table, bool showMessage)
{
    const bool elements = table.compare(QStringLiteral("CHEMELEM"), Qt::CaseInsensitive) == 0;
    return reportEmpty(countRows(db, SqlCountComponentRows(table)), showMessage, elements ? kNoElements : QString());
}

bool IsComponentDataMissing(const Db& db, const QString& table, int component, bool showMessage)
{
    const bool heats = table.compare(QStringLiteral("FHEAT"), Qt::CaseInsensitive) == 0;
    const QVariant which = component >= 0 ? QVariant(component) : QVariant();
    return reportEmpty(countRows(db, SqlCountComponentRows(table, which)), showMessage,
                       heats ? kNoFormationHeat : QString());
}

QStringList ElementUsers(const Db& db, int element)
{
    return names(db, SqlSelectElementUsers(element));
}

QStringList ComponentUsers(const Db& db, int component)
{
    return names(db, SqlSelectComponentUsers(component));
}

RowDelete DeleteElement(const Db& db, int element, const QString& name)
{
    if (refused(ElementUsers(db, element), 9710, name))
        return RowDelete::Refused;
    return DeleteInOneTransaction(db, {SqlDeleteElement(element)});
}

RowDelete DeleteMixture(const Db& db, int mixture, const QString& name)
{
    if (refused(ComponentUsers(db, mixture), 9711, name))
        return RowDelete::Refused;
    return DeleteInOneTransaction(db, {SqlDeleteMixtureMembers(mixture), SqlDeleteComponentRows(0, mixture)});
}

RowDelete DeleteCompound(const Db& db, int component, const QString& name)
{
    if (refused(ComponentUsers(db, component), 9711, name))
        return RowDelete::Refused;
    QList<SqlStatement> statements;
    for (int page = 6; page >= 0; --page)
        statements << SqlDeleteComponentRows(page, component);
    return DeleteInOneTransaction(db, statements);
}

}  // namespace voran
