/*
 * Moves the measurement definitions of tasks from one source to another and swaps their tags by
 * pairs read from a workbook sheet. UpdateTaskDefinitions leads: it reads and filters the pairs
 * once, changes the open task in memory, then takes each other task on its list through OpenTask,
 * ReplaceWithPairs and WriteTaskFile. All of them pass through the global gTask, so the open
 * task's state is copied before the file tasks and put back after them. Failures come back as
 * negated error numbers, with texts for the user appended to lines.
 */
#include "exchange/en_bloc_update.h"

#include "core/core.h"
#include "equations/equations.h"
#include "exchange/source_connections.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"

#include <QFile>

namespace voran {

namespace {

QString T(int n)
{
    return GetText(n);
}

bool IsWorkbookExtension(const QString& name)
{
    const QString ext = paths::extension(name).toUpper();
    return ext == QLatin1String(".XLS") || ext == QLatin1String(".XLSX") || ext == QLatin1String(".XLSM");
}

// A sheet as the statements of a workbook name it: "Tags$".
QString SheetTable(const QString& sheet)
{
    const QString s = sheet.trimmed();
    // A name that already ends in "$" stays as it is, so passing a finished table name through
    // again does no harm.
    return s.endsWith(QLatin1Char('$')) ? s : s + QLatin1Char('$');
}

// Opens the workbook into the slot and counts the rows of the sheet; false
// when the sheet cannot be counted. `opened` tells whether the workbook was
// found and opened at all.
bool OpenSheet(const QString& folder, const QString& name, const QString& sheet, ConnectionSlot& slot, int& rows,
               bool* opened = nullptr)
{
    // -1 stands for not counted, which callers can tell from 0, a sheet without rows.
    rows = -1;
    if (opened)
        *opened = false;
    const QString file = FindTagWorkbook(folder, name);
    if (file.isEmpty() || sheet.trimmed().isEmpty())
        return false;
    QString why;
    if (!OpenExcelDatabase(file, slot, why))
        return false;
    // Set before the count, so that a missing sheet in a readable workbook still reports the
    // workbook as opened.
    if (opened)
        *opened = true;
    return CountTableRows(slot.get(), SheetTable(sheet), rows);
}

// The definition with its source and tag replaced, everything from the unit
// bracket on kept as written.
QString SpliceSourceAndTag(const QString& definition, const QString& source, const QString& tag)
{
    const QString s = definition.trimmed();
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // Without a colon the search starts at 0. With source "B" and tag "T2", "A:T1[kg/h]" becomes
    // "B:T2[kg/h]"; without a bracket the result ends after the tag.
    const qsizetype open = s.indexOf(QLatin1Char('['), colon + 1);
    return source + QLatin1Char(':') + tag + (open < 0 ? QString() : s.mid(open));
}

// The pairs that can be used: an empty old tag matches nothing, and a pair
// whose new tag is empty is skipped with its report line.
void UsablePairs(const QStringList& oldTags, const QStringList& newTags, QStringList& usedOld, QStringList& usedNew,
                 QStringList& lines)
{
    for (qsizetype i = 0; i < oldTags.size(); ++i) {
        const QString from = oldTags.at(i).trimmed();
        // A new list shorter than the old one counts as having empty new tags, so these pairs are
        // reported, not read past the end.
        const QString to = i < newTags.size() ? newTags.at(i).trimmed() : QString();
        // Tested before the new tag, so blank rows of the sheet leave no report line.
        if (from.isEmpty())
            continue;
        if (to.isEmpty()) {
            lines.append(T(9981).arg(from));
            continue;
        }
        usedOld.append(from);
        usedNew.append(to);
    }
}

// The replacement itself over pairs already checked.
int ReplaceWithPairs(const QString& oldSource, const QString& newSource, const QStringList& oldTags,
                     const QStringList& newTags, QStringList& lines)
{
    const QString from = oldSource.trimmed().toUpper();
    if (from.isEmpty())
        return 0;
    QString to = newSource.trimmed().toUpper();
    // An empty new source means the source stays and only tags change.
    if (to.isEmpty())
        to = from;
    int result = 0;
    ForEachMeasurementDefinition(gTask, [&](const DefinedVariable& v, QString& definition) {
        // The walk goes on after a failure, so this keeps the remaining definitions untouched;
        // those changed before it stay changed in gTask.
        if (result != 0)
            return;
        const MeasurementSpec spec = ParseMeasurementSpec(definition, GetVariableUnit(v.kind, v.index));
        if (spec.IsEmpty() || spec.Source != from)
            return;
        QString tag = spec.Tag;
        for (qsizetype i = 0; i < oldTags.size(); ++i)
            if (oldTags.at(i).compare(tag, Qt::CaseInsensitive) == 0) {
                tag = newTags.at(i);
                // The first matching pair wins and a definition is replaced once. With the pairs A
                // to B and B to A, a definition with tag A ends as B and is not turned back.
                break;
            }
        // The tag is compared with its case here, unlike in the search, so a pair that differs
        // only in case still rewrites the definition.
        if (to == spec.Source && tag == spec.Tag)
            return;
        const QString changed = SpliceSourceAndTag(definition, to, tag);
        // The new text must read back as exactly the source and tag meant. A tag that the parser
        // would split differently is reported and never reaches the task.
        const MeasurementSpec check = ParseMeasurementSpec(changed, GetVariableUnit(v.kind, v.index));
        if (check.Source != to || check.Tag != tag) {
            lines.append(T(9982).arg(DefinedVariableName(gTask, v), to, tag));
            result = -enbloc_error::kDefinition;
            return;
        }
        definition = changed;
    });
    if (result != 0)
        return result;
    // The task's target follows the source only after every definition went through.
    if (to != from && gTask.Target.trimmed().toUpper() == from)
        gTask.Target = to;
    return 0;
}

bool SameFolder(const QString& a, const QString& b)
{
    // Both sides get their closing slash before resolving, so a folder written with and without it
    // compares as equal.
    return paths::resolve(paths::withSlash(paths::fromStored(a.trimmed())))
        == paths::resolve(paths::withSlash(paths::fromStored(b.trimmed())));
}

// What the open task holds in memory beyond its file, kept while other tasks
// pass through the task record and put back after it was opened again.
struct OpenTaskState {
    // The initialisers copy the globals when the object is built, so it has to be created before
    // the first OpenTask of another task.
    TaskModel task = gTask;
    TaskModel saved = gTaskSaved;
    FlowsheetLayout layout = gLayout;
    FlowsheetLayout layoutSaved = gLayoutSaved;
    TypeCFG cfg = gCfg;
    SolverLimits solverLimits = gSolverLimits;
    TaskSizes sizes = gTaskSizes;
    TaskDataSettings data = gTaskData;
    bool modified = gAppState.TaskModified;

    void restore() const
    {
        gTask = task;
        gTaskSaved = saved;
        gLayout = layout;
        gLayoutSaved = layoutSaved;
        gCfg = cfg;
        gSolverLimits = solverLimits;
        gTaskSizes = sizes;
        gTaskData = data;
        gAppState.TaskModified = modified;
    }
};

// Opens a task of the folder, changes it and writes it back beside a copy of
// its previous file. 0 or the negated error number.
int UpdateTaskFile(const QString& folder, const QString& name, const QString& oldSource, const QString& newSource,
                   const QStringList& oldTags, const QStringList& newTags, QStringList& lines)
{
    // OpenTask takes the task to open from gTaskFile; the caller puts the former value back. The
    // folder must end in a slash, since file names are joined to it directly below.
    gTaskFile.Folder = folder;
    gTaskFile.Name = name;
    if (!OpenTask()) {
        lines.append(T(9983).arg(name));
        return -enbloc_error::kTaskFile;
    }
    // Kept for comparison: a task in which nothing matched is neither backed up nor rewritten, and
    // gets no report line.
    const TaskModel before = gTask;
    const int result = ReplaceWithPairs(oldSource, newSource, oldTags, newTags, lines);
    if (result != 0) {
        lines.append(T(9985).arg(name));
        return result;
    }
    if (gTask == before)
        return 0;
    const QString path = paths::resolve(folder + name + QStringLiteral(".BDT"));
    // The copy comes before the write, and without it the task file is left as it was.
    if (!BackupFile(path, QStringLiteral(".BAK"))) {
        lines.append(T(9984).arg(name));
        return -enbloc_error::kTaskFile;
    }
    if (!WriteTaskFile(path)) {
        lines.append(T(9985).arg(name));
        return -enbloc_error::kTaskFile;
    }
    const QString graphics = paths::resolve(folder + name + QStringLiteral(".GRT"));
    if (paths::exists(graphics))
        DeleteFileQuiet(graphics);
    lines.append(T(9986).arg(name, paths::baseName(path) + QStringLiteral(".BAK")));
    return 0;
}

}  // namespace

QString FindTagWorkbook(const QString& folder, const QString& name)
{
    const QString base = name.trimmed();
    if (base.isEmpty() || folder.trimmed().isEmpty())
        return QString();
    const QString stem = paths::join(paths::fromStored(folder.trimmed()), base);
    if (IsWorkbookExtension(base)) {
        const QString path = paths::resolve(stem);
        return paths::exists(path) && !paths::isFolder(path) ? path : QString();
    }
    // A name without a workbook extension is tried with each in this order, so for "Tags" an
    // existing Tags.XLS is taken before Tags.XLSX.
    for (const char* ext : {".XLS", ".XLSX", ".XLSM"}) {
        const QString path = paths::resolve(stem + QLatin1String(ext));
        if (paths::exists(path) && !paths::isFolder(path))
            return path;
    }
    return QString();
}

void GetSheetColumns(const QString& folder, const QString& name, const QString& sheet, QStringList& columns)
{
    columns.clear();
    ConnectionSlot slot;
    int rows = -1;
    bool opened = false;
    const bool counted = OpenSheet(folder, name, sheet, slot, rows, &opened);
    // With the file found and a sheet named, the opening itself is what failed. A missing workbook
    // or an unnamed sheet ends silently with no columns.
    if (!opened && !FindTagWorkbook(folder, name).isEmpty() && !sheet.trimmed().isEmpty()) {
        // A workbook that is there but cannot be read.
        Beep();
        return;
    }
    if (!counted)
        return;
    if (rows <= 0) {
        Beep();
        return;
    }
    FileSourceConnection* file = AsFileSource(slot.get());
    // Collected apart, so columns stays empty when the listing fails.
    QStringList staged;
    DbError error;
    if (!file || !file->stagedColumns(SheetTable(sheet), staged, error))
        return;
    for (const QString& column : std::as_const(staged))
        columns.append(column.toUpper());
}

void ReadTagPairsFromSheet(const QString& folder, const QString& name, const QString& sheet,
                           const QString& oldColumn, const QString& newColumn, QStringList& oldTags,
                           QStringList& newTags)
{
    oldTags.clear();
    newTags.clear();
    if (oldColumn.trimmed().isEmpty() || newColumn.trimmed().isEmpty())
        return;
    ConnectionSlot slot;
    int rows = -1;
    if (!OpenSheet(folder, name, sheet, slot, rows) || rows <= 0)
        return;
    DatabaseConnection* db = AsDatabase(slot.get());
    if (!db)
        return;
    // The whole sheet is read and the two columns picked by name, so that no
    // column name of the file is ever written into the statement.
    SourceQueryBuilder b(source_kind::kExcel, QString());
    b.sql(QStringLiteral("SELECT * FROM [")).name(SheetTable(sheet), "sheet", true).sql(QStringLiteral("] "));
    const Recordset rs = db->open(b.build().statement());
    if (!rs.valid)
        return;
    const auto find = [&rs](const QString& column) {
        // Case is ignored because GetSheetColumns offers the names in upper case. Of two fields
        // with the same name the first is taken.
        for (int f = 0; f < rs.fieldCount(); ++f)
            if (rs.fields.at(f).trimmed().compare(column.trimmed(), Qt::CaseInsensitive) == 0)
                return f;
        return -1;
    };
    const int from = find(oldColumn), to = find(newColumn);
    if (from < 0 || to < 0)
        return;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QStringList row = ReadRecordsetRow(rs, r);
        // Both lists grow by one per record, so equal positions form a pair; empty cells are kept
        // here and sorted out by UsablePairs.
        oldTags.append(row.value(from));
        newTags.append(row.value(to));
    }
}

int ReplaceSourceAndTags(const QString& oldSource, const QString& newSource, const QStringList& oldTags,
                         const QStringList& newTags, QStringList& lines)
{
    if (oldSource.trimmed().isEmpty())
        return 0;
    QStringList usedOld, usedNew;
    UsablePairs(oldTags, newTags, usedOld, usedNew, lines);
    return ReplaceWithPairs(oldSource, newSource, usedOld, usedNew, lines);
}

int UpdateTaskDefinitions(const QString& taskFolder, const QString& taskName, const QString& oldSource,
                          const QString& newSource, const QString& workbookFolder, const QString& workbookName,
                          const QString& sheet, const QString& oldColumn, const QString& newColumn,
                          QStringList& lines)
{
    QString folder = paths::fromStored(taskFolder.trimmed());
    if (folder.isEmpty())
        folder = gFolders.Task;
    folder = paths::withSlash(folder);
    QString name = taskName.trimmed();
    // An empty name selects every task of the folder, so callers that mean the open task must
    // check its name first.
    if (name.isEmpty())
        name = QStringLiteral("*");

    // These copies are taken before anything is opened or reset, and go back at the end whatever
    // the result.
    const TaskFileSpec keptFile = gTaskFile;
    const SourceTable keptSources = gSources;
    const TargetTable keptTargets = gTargets;

    QStringList rawOld, rawNew, oldTags, newTags;
    ReadTagPairsFromSheet(workbookFolder, workbookName, sheet, oldColumn, newColumn, rawOld, rawNew);
    // Filtered once for all tasks, so a skipped pair is reported once and not again per task.
    UsablePairs(rawOld, rawNew, oldTags, newTags, lines);

    const QString openName = keptFile.Name.trimmed();
    const bool taskOpen = !openName.isEmpty();
    const bool openInFolder = taskOpen && SameFolder(keptFile.Folder, folder);
    QStringList tasks;
    if (name == QLatin1String("*")) {
        for (const QString& file : ListFilesByAttribute(folder, QStringLiteral("*.BDT"), AttrNormal))
            if (!file.isEmpty())
                tasks.append(paths::baseName(file));
    } else {
        tasks.append(name);
    }

    int result = 0;
    // The open task is changed first, in memory.
    for (qsizetype t = tasks.size() - 1; t >= 0; --t) {
        if (!openInFolder || tasks.at(t).compare(openName, Qt::CaseInsensitive) != 0)
            continue;
        // Walking from the end keeps the remaining indices valid after a removal. Removal also
        // keeps the open task out of the file loop, so its file is not rewritten.
        tasks.removeAt(t);
        CloseSourceConnections();
        ResetTargets();
        const int r = ReplaceWithPairs(oldSource, newSource, oldTags, newTags, lines);
        if (r != 0)
            result = r;
    }

    if (!tasks.isEmpty()) {
        // Built after the open task's own replacement, so the copy already holds that change along
        // with the unsaved edits.
        const OpenTaskState kept;
        for (const QString& task : std::as_const(tasks)) {
            CloseSourceConnections();
            ResetTargets();
            const int r = UpdateTaskFile(folder, task, oldSource, newSource, oldTags, newTags, lines);
            // A failed task does not stop the others; the last failure is the one returned.
            if (r != 0)
                result = r;
        }
        // The file loop left this pointing at its last task, and OpenTask has to reopen the
        // user's.
        gTaskFile = keptFile;
        if (taskOpen) {
            // The open task's own setting-up comes back from its file; what it
            // held in memory (unsaved edits and this update) is put back.
            if (!OpenTask())
                Beep();
            gTaskFile = keptFile;
            kept.restore();
        } else {
            // With no task open before, the last file task must not remain in memory as if it were
            // open.
            gTask = gTaskEmpty;
            gTaskSaved = gTaskEmpty;
            gLayout = gLayoutEmpty;
            gLayoutSaved = gLayoutEmpty;
            CloseHistoryDb(false);
            InitSolverVariables();
        }
    }
    gTaskFile = keptFile;
    // Connections made during the run are closed before the former source and target tables
    // return.
    CloseSourceConnections();
    gSources = keptSources;
    gTargets = keptTargets;
    return result;
}

int RenameSourceInTask(const QString& taskFolder, const QString& taskName, const QString& oldSource,
                       const QString& newSource, QStringList& lines)
{
    // Without a workbook and columns no pairs are read, so each tag stays and just the source
    // changes.
    return UpdateTaskDefinitions(taskFolder, taskName, oldSource, newSource, QString(), QString(), QString(),
                                 QString(), QString(), lines);
}

}  // namespace voran
