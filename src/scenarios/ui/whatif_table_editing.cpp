/*
 * Edits the stored table of selected inputs or outputs, whichever the kind names. load() builds
 * the candidate list, opens the database and keeps an exact snapshot of the table. Each edit
 * writes to the database first and then reads rows_ back, so rows_ follows the table. giveUp() can
 * therefore undo only by writing the snapshot back, while accept() just closes. The session works
 * on global state such as gTask and gGridChanged, which load() sets and close() resets, so two
 * sessions must not overlap.
 */
#include "scenarios/ui/whatif_table_editing.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_inputs.h"
#include "scenarios/whatif/whatif_candidates.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_variable_reader.h"

#include <exception>

namespace voran {

namespace {

constexpr int kMaxDifWidth = 8;

// The rows of a recordset as texts; numbers written whole (17 digits) when
// `exact`, so that a snapshot written back gives the very same values.
StringTable tableOf(const Recordset& rs, bool exact)
{
    // Sized by last indexes: 5 records give 4, and an empty recordset gives 0, which is one blank
    // row.
    StringTable table(std::max(rs.recordCount(), 1) - 1, kWiColumns - 1);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < kWiColumns; ++c) {
            const QVariant value = rs.rows[r].value(c);
            double number = 0;
            // Seventeen significant digits are enough to restore any double exactly: 0.1 is
            // written as 0.10000000000000001 and reads back as the same value. The shorter text of
            // the other branch is for display.
            if (exact && IsNumberValue(value) && TryParseNumber(value, number))
                table(r, c) = QString::number(number, 'g', 17);
            else
                table(r, c) = ValueText(value);
        }
    return table;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const WhatIfTableKind& WhatIfInputsKind()
{
    static const WhatIfTableKind kind { true, kWhatIfInputs, QStringLiteral("Input (influencing) variables"),
        QStringLiteral("Selected inputs"), QStringLiteral("Creating input table"),
        { QStringLiteral("On the left: Check items and then apply blue arrows..."),
            QStringLiteral("On the right: Click the row and then apply red arrows; edit MaxDif column...") } };
    return kind;
}

const WhatIfTableKind& WhatIfOutputsKind()
{
    // The leading false does more than pick a table: it gives MaxDif a width of 0, makes
    // setMaxDif() refuse, and leaves out some of the messages in load().
    static const WhatIfTableKind kind { false, kWhatIfOutputs, QStringLiteral("Output (influenced) variables"),
        QStringLiteral("Selected outputs"), QStringLiteral("Creating output table"),
        { QStringLiteral("On the Left: Check items and then apply blue arrows..."),
            QStringLiteral("On the Right: Click the row and then apply red arrows...") } };
    return kind;
}

WhatIfTableEditing::WhatIfTableEditing(const WhatIfTableKind& kind)
    : kind_(kind)
    , candidates_(EmptyStringTable(5))
    , rows_(EmptyStringTable(kWiColumns))
{
}

// close() does nothing the second time, so this is harmless after accept() or giveUp().
WhatIfTableEditing::~WhatIfTableEditing()
{
    close();
}

bool WhatIfTableEditing::load()
{
    loaded_ = false;
    gBusy = false;
    gGridChanged = 0;
    gGridData = EmptyStringTable(5);
    // Names the stage in progress; the handler at the end shows it as the message when something
    // throws.
    QString step;
    try {
        gTask = gSnapTask;
        step = QStringLiteral("CFG");
        QString database;
        QString variant;
        if (!ReadQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), database, variant))
            Beep();
        gTaskBeforeCalc = gSnapTask;
        step = QStringLiteral("Variant");
        // Empty or non-numeric text converts to 0, and then no variant is loaded and the bare task
        // is used.
        const int vid = variant.trimmed().toInt();
        if (vid > 0 && !LoadVariant(gTask, vid, gSnapTask)) {
            if (kind_.inputs) {
                Beep();
                MsgBox(QStringLiteral("Variant"), MsgButtons::Ok, MsgIcon::Critical, kind_.caption);
            }
            // Drops whatever the failed load may have left in the task.
            gTask = gSnapTask;
            return false;
        }
        if (kind_.inputs)
            step = QStringLiteral("Params");
        StringTable variables;
        // Nonzero means failure. loaded_ then stays false and the check below reports it and ends
        // the load.
        if (LoadWhatIfVariableTable(variables) != 0) {
            Beep();
            if (kind_.inputs) {
                MsgBox(QStringLiteral("Params"), MsgButtons::Ok, MsgIcon::Critical, kind_.caption);
                Beep();
            }
        } else {
            candidates_ = BuildWhatIfCandidates(kind_.inputs, variables);
            loaded_ = HasWhatIfCandidates(candidates_);
        }
        if (!kind_.inputs)
            step = QStringLiteral("QirMDB");
        if (!loaded_) {
            Beep();
            MsgBox(QStringLiteral("Unnown parameters"), MsgButtons::Ok, MsgIcon::Critical, kind_.caption);
            return false;
        }
        step = QStringLiteral("QirMDB");
        path_ = WhatIfDatabasePath();
        // A database that does not open is no reason to fail: the candidates are still listed,
        // only without stored rows.
        if (OpenWhatIfDatabase(path_, db_, false)) {
            readRows();
            // Read a second time because rows_ holds display texts, which may have lost digits.
            snapshot_ = tableOf(ReadWhatIfTable(db_, kind_.table), true);
        } else {
            db_.close();
        }
        // Sorting has to come before fillList(), whose lists are matched to the candidates by
        // index.
        SortWhatIfCandidates(candidates_);
        step = QStringLiteral("Listbox");
        widths_ = GetColumnWidths(candidates_, true);
        fillList();
        step = QStringLiteral("End");
    } catch (const std::exception&) {
        Beep();
        MsgBox(step, MsgButtons::Ok, MsgIcon::Critical, kind_.caption);
        loaded_ = false;
    }
    return loaded_;
}

QString WhatIfTableEditing::readOnlyReason() const
{
    return readOnly() ? GetText(9528) : QString();
}

// Changes the tick only; the table follows when addAll() is called. An item out of range is
// ignored.
void WhatIfTableEditing::setChecked(int item, bool checked)
{
    if (item >= 0 && item < checked_.size())
        checked_[item] = checked;
}

QString WhatIfTableEditing::listHeader() const
{
    return WhatIfListHeader({ GetText(121), GetText(184), GetText(124), GetText(1626), GetText(205) }, widths_);
}

QString WhatIfTableEditing::titleLine() const
{
    // The variant goes inside the quotes: for a task named Demo with variant 12 the line holds
    // 'Demo /#12': and then the suffix of the kind.
    QString line = GetText(12) + QStringLiteral(" '") + gTaskFile.Name;
    if (gTask.Variant.Id > 0)
        line += QStringLiteral(" /#") + QString::number(gTask.Variant.Id);
    return line + QStringLiteral("': ") + kind_.titleSuffix;
}

int WhatIfTableEditing::rowCount() const
{
    return ItemRowCount(rows_);
}

QList<int> WhatIfTableEditing::gridWidths() const
{
    QList<int> widths = widths_;
    // Adds the MaxDif column, which the candidates lack, to their widths; for outputs the width is
    // 0.
    widths.append(kind_.inputs ? kMaxDifWidth : 0);
    return widths;
}

void WhatIfTableEditing::readRows()
{
    rows_ = db_.isOpen() ? tableOf(ReadWhatIfTable(db_, kind_.table), false) : EmptyStringTable(kWiColumns);
}

// Type and name together form the key, compared without regard to case; -1 when no row has it.
int WhatIfTableEditing::rowOf(const QString& type, const QString& name) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (rows_(r, kWiType).compare(type, Qt::CaseInsensitive) == 0
            && rows_(r, kWiName).compare(name, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// Rebuilds three lists that share the candidates' index. Ticks are taken from the stored rows, so
// any tick set but not yet applied is lost.
void WhatIfTableEditing::fillList()
{
    lines_.clear();
    checked_.clear();
    maxDifs_.clear();
    if (!HasWhatIfCandidates(candidates_))
        return;
    for (int i = 0; i <= candidates_.Upper1(); ++i) {
        lines_.append(WhatIfListLine(candidates_, i, widths_));
        const int row = rowOf(candidates_(i, 0), candidates_(i, 1));
        checked_.append(row >= 0);
        double number = 0;
        const QString maxDif = row >= 0 ? rows_(row, kWiMaxDif) : QString();
        maxDifs_.append(TryParseNumber(maxDif, number) ? CStrNumber(number) : QString());
    }
}

void WhatIfTableEditing::markChanged()
{
    // Any nonzero value counts as changed.
    gGridChanged = -1;
}

bool WhatIfTableEditing::rewrite(const StringTable& rows)
{
    if (readOnly()) {
        Beep();
        return false;
    }
    const WhatIfRewrite done = RewriteWhatIfTable(db_, path_, kind_.table, rows);
    if (!done.ok)
        ShowError(GetText(9529) + QStringLiteral("\r\n") + done.failure, kind_.caption);
    // Read back after a failure too, so that rows_ shows what the table really holds.
    readRows();
    return done.ok;
}

// Returns the row where the item now stands, or -1 when nothing could be added.
int WhatIfTableEditing::add(int item)
{
    if (item < 0 || item >= lines_.size())
        return -1;
    if (readOnly()) {
        Beep();
        return -1;
    }
    // Takes the columns before MaxDif from the candidate; MaxDif itself is the value remembered
    // when the list was last filled.
    QStringList cells = TableRow(candidates_, item).mid(0, kWiMaxDif);
    cells.append(maxDifs_.value(item));
    InsertWhatIfRow(db_, kind_.table, cells); // a key already there stays as it is
    readRows();
    // Ticked by hand instead of through fillList(), which would discard the other pending ticks.
    checked_[item] = true;
    markChanged();
    return rowOf(candidates_(item, 0), candidates_(item, 1));
}

// Makes the table hold exactly the ticked items: stored rows whose candidate is unticked
// disappear.
void WhatIfTableEditing::addAll()
{
    if (lines_.isEmpty())
        return;
    StringTable rows = EmptyStringTable(kWiColumns);
    int n = 0;
    for (int i = 0; i < lines_.size(); ++i) {
        if (!checked_[i])
            continue;
        EnsureTableRow(rows, n, kWiColumns);
        for (int c = 0; c < kWiMaxDif; ++c)
            rows(n, c) = candidates_(i, c);
        // A row that stays keeps the MaxDif it holds now, typed since the
        // list was filled included.
        const int row = rowOf(candidates_(i, 0), candidates_(i, 1));
        rows(n, kWiMaxDif) = row >= 0 ? rows_(row, kWiMaxDif) : QString();
        ++n;
    }
    if (rewrite(rows))
        markChanged();
    // Runs after a failure as well, setting the ticks back to what is stored.
    fillList();
}

void WhatIfTableEditing::remove(int row)
{
    // The blank row of an empty table has no type and so cannot be removed.
    if (rowCount() == 0 || row < 0 || row >= rowCount() || rows_(row, kWiType).isEmpty() || readOnly()) {
        Beep();
        return;
    }
    DeleteWhatIfRow(db_, kind_.table, rows_(row, kWiType), rows_(row, kWiName));
    readRows();
    fillList();
    markChanged();
}

void WhatIfTableEditing::removeAll()
{
    if (rowCount() == 0 || readOnly()) {
        Beep();
        return;
    }
    EmptyWhatIfTable(db_, kind_.table);
    readRows();
    gGridData = EmptyStringTable(5);
    fillList();
    markChanged();
}

// Empty text passes, so a MaxDif can be cleared.
bool WhatIfTableEditing::maxDifTextAccepted(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // The key goes in as 1 and comes back as 0 when the text is refused. The comma is replaced
    // first, so "1,5" is checked as "1.5".
    int key = 1;
    int count = 0;
    CheckNumberText(QString(t).replace(u',', u'.'), key, count);
    return key != 0;
}

bool WhatIfTableEditing::setMaxDif(int row, const QString& text)
{
    // Refusals return false without a signal, leaving the reaction to the caller.
    if (!kind_.inputs || readOnly() || row < 0 || row >= rowCount())
        return false;
    const QString value = text.trimmed().replace(u',', u'.');
    if (!maxDifTextAccepted(value))
        return false;
    if (!SetWhatIfMaxDif(db_, kind_.table, rows_(row, kWiType), rows_(row, kWiName), value))
        return false;
    readRows();
    markChanged();
    return true;
}

bool WhatIfTableEditing::changed() const
{
    return gGridChanged != 0;
}

void WhatIfTableEditing::accept()
{
    gBusy = true;
    close();
    // Must follow close(), which sets the flag to true.
    gCancelled = false;
}

// False means the user chose to stay and the session is still open. The question appears only when
// something was changed.
bool WhatIfTableEditing::giveUp()
{
    if (!closed_ && changed()) {
        const QString question = GetText(894) + QStringLiteral("\r\n") + GetText(938);
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, kind_.caption) != MsgAnswer::Yes)
            return false;
        if (!readOnly())
            rewrite(snapshot_);
    }
    close();
    return true;
}

void WhatIfTableEditing::close()
{
    // The guard also protects accept(): without it the destructor would close again and turn
    // gCancelled back to true.
    if (closed_)
        return;
    closed_ = true;
    CloseObject(db_);
    gGridChanged = 0;
    gBusy = false;
    gGridData = EmptyStringTable(5);
    gCancelled = true;
    // Takes the variant applied by load() out of the task again.
    gTask = gSnapTask;
    gTaskBeforeCalc = gTaskEmpty;
}

}  // namespace voran
