// Copying the history of a task to the current task when the task is saved
// under another name.

#include "taskfile/task_save.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"

#include <QFile>
#include <QHash>

namespace voran {

namespace {

struct RowTableSpec {
    const char* table;
    const QString& columns;
};

const RowTableSpec kRowTables[] = {
    {"HIST2", kHist2Columns}, {"HIST3", kHist3Columns}, {"HIST4", kHist4Columns}, {"HIST5", kHist5Columns}};

// The rows of one table of the old task, by the old index of their variable.
struct OldRows {
    QString table;  // as HistTableName gives it
    QString columns;
    Recordset records;
    QHash<qlonglong, QList<int>> byVariable;
};

bool ReadOldRows(int oldId, std::vector<OldRows>& tables)
{
    for (const RowTableSpec& spec : kRowTables) {
        OldRows rows;
        rows.table = HistTableName(QString::fromLatin1(spec.table));
        rows.columns = spec.columns;
        int count = 0;
        rows.records = OpenHistRecordset(SqlSelectTaskRows(oldId, rows.table, rows.columns), count);
        if (!rows.records.valid)
            return false;
        // IDX is the first column of every row table; each row is taken once.
        for (int r = 0; r < count; ++r)
            rows.byVariable[rows.records.rows[r].value(0).toLongLong()].append(r);
        tables.push_back(std::move(rows));
    }
    return true;
}

// A copied row: the variable's new index, dates as they are, empty texts as
// missing values.
SqlStatement InsertCopiedRow(const OldRows& rows, const QVariantList& row, long newIndex)
{
    QVariantList values;
    QString marks;
    for (int c = 0; c < row.size(); ++c) {
        QVariant value = c == 0 ? QVariant(qlonglong(newIndex)) : row[c];
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
            value = QVariant();
        values.append(value);
        marks += c == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return SqlStatement(QStringLiteral("INSERT INTO ") + rows.table + QStringLiteral(" (") + rows.columns +
                            QStringLiteral(") VALUES(") + marks + QStringLiteral(")"),
                        values);
}

// Inserts one old variable for the current task with all its rows; false at
// the first failure.
bool CopyHistVariable(const QVariantList& variable, const std::vector<OldRows>& tables)
{
    const qlonglong oldIndex = variable.value(0).toLongLong();
    const QString qtp = variable.value(1).toString();
    const int qid = variable.value(2).toInt();
    const int cid = variable.value(4).toInt();
    if (!ExecuteHistoryDML(SqlInsertHistVariable(qtp, qid, variable.value(3).toString(), cid,
                                                 variable.value(5).toString()),
                           true))
        return false;
    const long newIndex = GetHistVarIndex(qtp, qid, cid);
    if (newIndex <= 0)
        return false;
    for (const OldRows& rows : tables) {
        for (int r : rows.byVariable.value(oldIndex)) {
            if (!ExecuteHistoryDML(InsertCopiedRow(rows, rows.records.rows[r], newIndex), true))
                return false;
        }
    }
    return true;
}

void CopySharedTaskHistory(const QString& oldFolder, const QString& oldName)
{
    // In a shared history a task is its name: the same name is the same
    // history, which has nothing to copy and must not be removed.
    if (oldName.compare(gTaskFile.Name, Qt::CaseInsensitive) == 0)
        return;
    const int oldId = GetHistTaskIdIn(oldFolder, oldName, QString(), QString(), false);
    if (oldId == 0)
        return;
    int count = 0;
    const Recordset variables = OpenHistRecordset(SqlSelectHistVariables(oldId), count);
    std::vector<OldRows> tables;
    // Nothing of the new name is removed unless there is a history to copy.
    if (count == 0 || variables.rows[0].value(1).toString().trimmed().isEmpty() || !ReadOldRows(oldId, tables))
        return;
    RemoveTaskHistory(gTaskFile.Name, true);
    gHistoryDb.TaskId = 0;
    gHistoryDb.TaskId = GetHistTaskId(gTaskFile.Name, gTask.Title, QString(), true);
    if (gHistoryDb.TaskId == 0)
        return;
    // A failure stops the copy; what was copied stays.
    for (const QVariantList& variable : variables.rows) {
        if (!CopyHistVariable(variable, tables))
            return;
    }
}

}  // namespace

void CopyTaskHistory(const QString& oldFolder, const QString& oldName)
{
    if (IsSharedHistory()) {
        CopySharedTaskHistory(oldFolder, oldName);
        return;
    }
    const QString source = HistoryDbFile(oldFolder, oldName);
    const QString target = HistoryDbFile(gTaskFile.Folder, gTaskFile.Name);
    if (!QFile::exists(source) || source.toUpper() == target.toUpper())
        return;
    CloseHistoryDb(false);
    if (!CopyFileReplace(source, target))
        Beep();
}

}  // namespace voran
