/*
 * Runs what-if queries on a balance task: it solves a base case for a chosen time, solves again
 * with changed inputs and shows the differences. load reads the input and output rows and passes
 * the newest time to applyBalTime, which fills the working tables. Of these, baseArr_ holds the
 * base results, variArr_ the values that a query writes into the task, and whatArr_ the results of
 * the query. editInput stores a change, simulate adds it to the base and solves, and updateGrid
 * turns results into grid rows. load must come first, and close puts the task back.
 */
#include "scenarios/whatif/whatif_queries.h"

#include "core/core.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_inputs.h"
#include "scenarios/variants/variant_runs.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_times.h"
#include "solver/solver.h"

#include <cmath>

namespace voran {

namespace {

// Positions in the variable table, counted from 0. A query writes its input values to column 4
// before the solve and reads the results from column 6.
constexpr int kMeasuredColumn = 4;
constexpr int kReconciledColumn = 6;
constexpr int kColumns = 8;  // TYPE .. DIF
constexpr int kMaxDifColumn = 5;

std::optional<double> numberOf(const QVariant& v)
{
    double x = 0;
    if (v.isNull() || !v.isValid() || !TryParseNumber(v, x))
        return std::nullopt;
    return x;
}

std::optional<double> numberOf(const QString& text)
{
    double x = 0;
    if (text.trimmed().isEmpty() || !TryParseNumber(text.trimmed(), x))
        return std::nullopt;
    return x;
}

QVariant valueOf(const std::optional<double>& x)
{
    return x ? QVariant(*x) : QVariant();
}

QString textOf(const std::optional<double>& x)
{
    return x ? CStrNumber(*x) : QString();
}

double sig(double x, int digits)
{
    return RoundToSignificant(x, digits);
}

// The cells of a record as the grids and the report show them.
QStringList cellsOf(const WhatIfRecord& r)
{
    return {r.type, r.name, r.descr, textOf(r.oldVal), r.unit, textOf(r.maxDif), textOf(r.newVal), textOf(r.dif)};
}

}  // namespace

// Callers use the row found in one table to index its siblings, so baseArr_, variArr_ and whatArr_
// must list the variables in the same order.
int FindWhatIfRow(const QString& type, const QString& name, const StringTable& table)
{
    for (int r = 1; r <= table.Upper1(); ++r)
        if (table.At(r, 0) == type && table.At(r, 1) == name)
            return r;
    return -1;
}

// The sign of oldVal - value tells on which side the value lies. With oldVal 100, maxDif 5 and
// value 110 the distance 10 exceeds 5 and the difference is negative, so the result is 100 + 5 =
// 105; 97 passes unchanged.
WhatIfClamp ClampToMaxDif(double oldVal, const std::optional<double>& maxDif, double value)
{
    WhatIfClamp clamp {value, false};
    const double limit = maxDif.value_or(0);
    if (limit > 0 && std::abs(oldVal - value) > limit) {
        clamp.value = oldVal - limit * (oldVal - value > 0 ? 1 : -1);
        clamp.adjusted = true;
    }
    return clamp;
}

QString MaxDifWarning(const QString& type, const QString& name, double oldVal, double maxDif, double entered,
                      double adjusted)
{
    return QStringList {
        GetText(184) + QStringLiteral(": ") + type + QLatin1Char(' ') + name,
        QString(),
        QStringLiteral("Entered value") + QStringLiteral(": ") + CStrNumber(sig(entered, 5)),
        QStringLiteral("Permitted range") + QStringLiteral(": [ ") + CStrNumber(oldVal - maxDif) + QStringLiteral(" ;  ")
            + CStrNumber(oldVal + maxDif) + QLatin1Char(']'),
        QString(),
        QStringLiteral("Adjusted value") + QStringLiteral(": ") + CStrNumber(adjusted),
    }.join(QLatin1Char('\n'));
}

WhatIfQueries::WhatIfQueries(const TaskRecords& records, StatusPanels* panels, Table2D<QString>* stockTable)
    : records_(records), panels_(panels), stockTable_(stockTable)
{
}

// Gives the task back even when the owner did not call close; after an earlier close this does
// nothing.
WhatIfQueries::~WhatIfQueries()
{
    close();
}

void WhatIfQueries::panel(int index, const QString& text) const
{
    if (panels_ == nullptr || index > panels_->panelCount())
        return;
    panels_->setPanelCaption(index, text);
    panels_->refresh();
}

// Reads the columns by position. value(i) gives an invalid variant past the end of a short row,
// which becomes an empty text or an empty number.
void WhatIfQueries::fillRecords(const QString& table, QList<WhatIfRecord>& rows)
{
    rows.clear();
    const Recordset rs = ReadWhatIfFullTable(db_, table);
    for (const QVariantList& v : rs.rows) {
        WhatIfRecord r;
        r.type = v.value(0).toString();
        r.name = v.value(1).toString();
        r.descr = v.value(2).toString();
        r.oldVal = numberOf(v.value(3));
        r.unit = v.value(4).toString();
        r.maxDif = numberOf(v.value(5));
        r.newVal = numberOf(v.value(6));
        r.dif = numberOf(v.value(7));
        rows.append(r);
    }
}

void WhatIfQueries::readRecords()
{
    fillRecords(kWhatIfInputs, inputs_);
    fillRecords(kWhatIfOutputs, outputs_);
}

void WhatIfQueries::storeRecord(const QString& table, const WhatIfRecord& r)
{
    SetWhatIfRowValues(db_, table, r.type, r.name, valueOf(r.oldVal), valueOf(r.newVal), valueOf(r.dif));
}

bool WhatIfQueries::load()
{
    gBusy = false;
    messages().setBusy(true);
    // Set before anything is read, so that close gives the task back even when a table turns out
    // to be missing.
    loaded_ = true;
    taskSaved_ = records_.saved;
    records_.task = gSnapTask;
    dbPath_ = WhatIfDatabasePath();
    if (OpenWhatIfDatabase(dbPath_, db_, false))
        readRecords();
    // A table whose first row has an empty type counts as missing, just like one without rows.
    inputsPresent_ = !inputs_.isEmpty() && !inputs_.first().type.isEmpty();
    outputsPresent_ = !outputs_.isEmpty() && !outputs_.first().type.isEmpty();
    // The shared widths: per column the wider of the two tables.
    const auto tableOf = [](const QList<WhatIfRecord>& rows) {
        StringTable t(std::max(int(rows.size()), 1) - 1, kColumns - 1);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = cellsOf(rows[r]);
            for (int c = 0; c < kColumns; ++c)
                t(r, c) = cells[c];
        }
        return t;
    };
    const QList<int> in = GetColumnWidths(tableOf(inputs_), true);
    const QList<int> out = GetColumnWidths(tableOf(outputs_), true);
    widths_.clear();
    for (int c = 0; c < kColumns; ++c)
        widths_.append(c == kMaxDifColumn ? 0 : std::max(in.value(c), out.value(c)));
    if (tablesPresent()) {
        QString variant;
        // When the section can't be read, only the signal sounds and loading goes on. An empty or
        // non-numeric variant text becomes 0, which means no variant run.
        if (!ReadQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), dtbId_, variant))
            Beep();
        variant_ = variant.trimmed().toInt();
        // The task's own export prefix, read without changing the program's.
        const QString programPrefix = gCfg.ExportPrefix;
        // ReadExportSection puts its result into gCfg.ExportPrefix, so the value is copied out and
        // the program's prefix put back whether the read succeeded or not.
        if (ReadExportSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name)))
            exportPrefix_ = gCfg.ExportPrefix;
        gCfg.ExportPrefix = programPrefix;
        QString error;
        valArr_ = StringTable();
        if (!TakeFromTask(records_.task, valArr_, error))
            panel(1, error.trimmed());
        // The order matters: the tags come from the variable table, and the first of them narrows
        // the search for timestamps in DefBalTimes. That call may also set BalanceStart in the
        // task.
        tags_ = CollectImportTags(valArr_);
        panel(1, QStringLiteral("Looking for timestamps..."));
        times_ = DefBalTimes(records_.task, dtbId_, tags_.tags.value(0), exportPrefix_);
        current_ = times_.value(0);
        timeArr_ = baseArr_ = variArr_ = whatArr_ = StringTable();
        applyBalTime(current_);
        changeShown_ = false;
    }
    messages().setBusy(false);
    return tablesPresent();
}

QString WhatIfQueries::missingTablesMessage() const
{
    QString text = QStringLiteral("Missing table(s): ") + QLatin1Char('\n');
    if (!inputsPresent_)
        text += QLatin1Char('\n') + QStringLiteral("Inputs") + QLatin1Char(':');
    if (!outputsPresent_)
        text += QLatin1Char('\n') + QStringLiteral("Outputs") + QLatin1Char(':');
    return text;
}

QString WhatIfQueries::caption() const
{
    return QStringLiteral("What-if Simulations");
}

QString WhatIfQueries::title() const
{
    QString name = gTaskFile.Name;
    if (variant_ > 0)
        name += QStringLiteral(" /#") + QString::number(variant_);
    return GetText(12) + QStringLiteral(" '") + name + QStringLiteral("': ") + QStringLiteral("What-If Queries");
}

int WhatIfQueries::runTaskModel()
{
    panel(1, QStringLiteral("Solving model..."));
    return RunWhatIfModel(records_, WhatIfMessages::Silent, {panels_, nullptr, stockTable_});
}

void WhatIfQueries::applyBalTime(double t)
{
    // A period of 0 or less is treated as one minute, so that the end lies after the begin. A time
    // from the date dialog need not lie on a period boundary, hence the alignment: 10:37 with a
    // period of 15 gives 10:30 to 10:45.
    const int period = std::max(records_.task.BalancingPeriod, 1);
    const double begin = AlignToInterval(t, period, records_.task.StartingHour);
    const double end = AddMinutes(begin, period);
    panel(1, QStringLiteral("Looking for values of ") + FormatListTime(begin) + QStringLiteral("..."));
    panel(2, QString());
    panel(3, QString());
    variArr_ = whatArr_ = StringTable();
    gWhatIfRun = false;
    // Fills timeArr_ and baseArr_ and writes the averages into valArr_, which is why chooseTime
    // takes valArr_ afresh from the task.
    base_ = UpdateBaseTask(records_, dtbId_, begin, end, valArr_, timeArr_, baseArr_, panels_, stockTable_);
    if (!base_.success && valArr_.Upper1() >= 0 && baseArr_.Upper1() < 0)
        baseArr_ = valArr_;
    const bool done = baseArr_.Upper1() >= 0;
    if (done) {
        whatArr_ = baseArr_;
        // Measured is set equal to reconciled, which makes the difference that updateGrid
        // calculates 0 until a query has run.
        for (int r = 0; r <= whatArr_.Upper1(); ++r)
            if (whatArr_.Upper2() >= kReconciledColumn)
                whatArr_(r, kMeasuredColumn) = whatArr_(r, kReconciledColumn);
        variArr_ = baseArr_;
        if (variant_ > 0) {
            // The copy must be taken before ApplyVariant changes the task, as
            // ApplyVariantValueRule is given the earlier state.
            gTaskBeforeCalc = records_.task;
            int lastRow = -1;
            if (ApplyVariant(records_.task, variant_, lastRow)) {
                QString error;
                TakeFromTask(records_.task, variArr_, error);
                ApplyVariantValueRule(variant_, variArr_, gTaskBeforeCalc, records_.solved);
                ApplyVariableTable(variArr_, 0);
                panel(2, QStringLiteral("Variant #") + QString::number(variant_) + QStringLiteral("..."));
                // gSolver is shared with other runs, so SQPD is 0 for this run only and gets its
                // former value back whatever the outcome.
                const int sqpd = gSolver.SQPD;
                gSolver.SQPD = 0;
                gWhatIfRun = false;
                const bool solved = runTaskModel() == 0;
                gSolver.SQPD = sqpd;
                panel(2, QString());
                if (solved)
                    LoadWhatIfResults(records_.task, variArr_);
            }
        }
    }
    // Both grids show the base case: the change of every row is 0.
    updateGrid(kWhatIfInputs, inputs_);
    updateGrid(kWhatIfOutputs, outputs_);
    panel(1, done ? QStringLiteral("Ready to start") : base_.pending.trimmed());
    panel(2, QStringLiteral("Define timestamp and inputs..."));
    panel(3, base_.plantData || !done ? QString() : GetText(9732));
    changeShown_ = false;
}

void WhatIfQueries::updateGrid(const QString& table, QList<WhatIfRecord>& rows)
{
    for (WhatIfRecord& r : rows) {
        const int row = FindWhatIfRow(r.type, r.name, baseArr_);
        if (row < 0)
            continue;
        const double base = numberOf(baseArr_.At(row, kReconciledColumn))
                                .value_or(numberOf(baseArr_.At(row, kMeasuredColumn)).value_or(0));
        double change = 0;
        if (whatArr_.Upper1() >= 0) {
            // The change is the reconciled minus the measured value of whatArr_, since simulate
            // has put the base value into the measured column. Anything up to 1E-6 counts as 0.
            // Base 100.123 and result 102.37 give 2.247, shown as a change of 2.25, an old value
            // of 100.12 and a new value of 102.37.
            const double m = sig(numberOf(whatArr_.At(row, kReconciledColumn)).value_or(0)
                                     - numberOf(whatArr_.At(row, kMeasuredColumn)).value_or(0),
                                 5);
            change = std::abs(m) <= 1e-6 ? 0 : sig(m, 3);
        }
        r.oldVal = sig(base, 5);
        r.newVal = sig(base + change, 5);
        r.dif = sig(change, 3);
        storeRecord(table, r);
    }
}

bool WhatIfQueries::chooseTime(double t)
{
    // Times less than one second apart count as the same, since a double of days can't hold every
    // clock time exactly; 86400 turns days into seconds.
    if (gBusy || std::abs(t - current_) * 86400 < 1)
        return false;
    current_ = t;
    // Starts again from gSnapTask, because the previous time's averages and query inputs are still
    // in the task and in the tables.
    timeArr_ = baseArr_ = variArr_ = whatArr_ = StringTable();
    records_.task = gSnapTask;
    QString error;
    valArr_ = StringTable();
    TakeFromTask(records_.task, valArr_, error);
    applyBalTime(t);
    return true;
}

int WhatIfQueries::placeSetTime(double t)
{
    // Compares the texts shown in the list, so that two doubles that differ only by rounding meet
    // as one entry.
    for (int i = 0; i < times_.size(); ++i)
        if (FormatListTime(times_[i]).compare(FormatListTime(t), Qt::CaseInsensitive) == 0)
            return i;
    if (times_.isEmpty() || t < times_.last()) {
        times_.append(t);
        Beep();
        return int(times_.size()) - 1;
    }
    times_.prepend(t);
    return 0;
}

double WhatIfQueries::setTimeFromAnswer(const QString& answer) const
{
    QString text = answer.trimmed();
    // A daily period is answered with a date alone; starting hour "6" turns it into that date at
    // 06:00.
    if (records_.task.BalancingPeriod == 1440) {
        double hour = 0;
        TryParseNumber(records_.task.StartingHour.trimmed(), hour);
        text += QStringLiteral(" %1:00").arg(int(hour), 2, 10, QLatin1Char('0'));
    }
    bool ok = false;
    const double t = ParseDateTimeText(text, ok);
    return ok ? t : 0;
}

double WhatIfQueries::dateDialogTime() const
{
    if (current_ != 0)
        return current_;
    const QString start = FormatPrevIntervalTime(records_.task.BalanceEnd);
    bool ok = false;
    const double t = start.isEmpty() ? 0 : ParseDateTimeText(start, ok);
    return ok ? t : 0;
}

WhatIfEdit WhatIfQueries::editInput(int row, double value)
{
    WhatIfEdit edit;
    if (row < 0 || row >= inputs_.size())
        return edit;
    WhatIfRecord& r = inputs_[row];
    // The base is rounded as in the grid, so that limits and change refer to the number the user
    // sees.
    const double old = sig(r.oldVal.value_or(0), 5);
    WhatIfClamp clamp {value, false};
    if (FindWhatIfRow(r.type, r.name, valArr_) >= 0)
        clamp = ClampToMaxDif(old, r.maxDif, value);
    // The value as typed, at full precision; only the grid rounds.
    r.oldVal = old;
    r.newVal = clamp.value;
    // simulate uses this change and not newVal. Old value 100, limit 5 and typed 110 give newVal
    // 105 and a change of 5, which is later added to the unrounded base.
    r.dif = clamp.value - old;
    storeRecord(kWhatIfInputs, r);
    edit.stored = true;
    edit.adjusted = clamp.adjusted;
    edit.value = clamp.value;
    if (clamp.adjusted) {
        Beep();
        edit.warning = MaxDifWarning(r.type, r.name, old, r.maxDif.value_or(0), value, clamp.value);
        MsgBox(edit.warning, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Updating input values:"));
    }
    return edit;
}

WhatIfQueryOutcome WhatIfQueries::simulate()
{
    WhatIfQueryOutcome outcome;
    panel(1, QString());
    panel(2, QString());
    panel(3, QString());
    // The inputs: the base case's reconciled value plus the input's change.
    for (const WhatIfRecord& r : inputs_) {
        const int row = FindWhatIfRow(r.type, r.name, variArr_);
        if (row < 0)
            continue;
        const std::optional<double> base = numberOf(baseArr_.At(row, kReconciledColumn));
        // Starts from the base each time, so repeated queries do not add up: base 100.004 and a
        // change of 5 give 105.004 however often simulate runs. A row without a base number keeps
        // its value.
        if (base)
            variArr_(row, kMeasuredColumn) = CStrNumber(*base + r.dif.value_or(0));
    }
    bool solved = false;
    if (ApplyVariableTable(variArr_, 0) == 0) {
        messages().setBusy(true);
        panel(2, QStringLiteral("What-if model..."));
        const bool ran = runTaskModel() == 0;
        panel(2, QString());
        if (!ran)
            Beep();
        else
            LoadWhatIfResults(records_.task, whatArr_);
        messages().setBusy(false);
        // A run without error isn't enough: the task itself must also be marked as solved, with
        // -1.
        solved = ran && records_.task.Solved == -1;
        outcome.qmin = GetQmin();
        outcome.iterations = gSolver.Iteration;
        int quality = 0, reserved = 0;
        outcome.statusClass = GetResultStatus(quality, reserved);
        outcome.statusText = GetResultStatusText(outcome.statusClass);
        // The base result goes into the measured column of the output rows, so that reconciled
        // minus measured is the effect of the query when updateGrid calculates it.
        if (solved && baseArr_.Upper1() >= 0)
            for (const WhatIfRecord& r : outputs_) {
                const int row = FindWhatIfRow(r.type, r.name, whatArr_);
                if (row < 0)
                    continue;
                const std::optional<double> base = numberOf(baseArr_.At(row, kReconciledColumn));
                if (base)
                    whatArr_(row, kMeasuredColumn) = CStrNumber(*base);
            }
    }
    Beep();
    outcome.solved = solved;
    // Returns before updateGrid, so the outputs keep what they showed before the query.
    if (!solved) {
        Beep();
        panel(1, QStringLiteral("Task not solved !"));
        return outcome;
    }
    panel(1, outcome.statusText.isEmpty() ? QStringLiteral("Task solved") : outcome.statusText);
    double status = outcome.qmin;
    if (std::abs(status) < 1e-6)
        status = 0;
    else if (status > 1e6)
        status = 9999999;
    panel(2, QStringLiteral("Status = ") + CStrNumber(sig(status, 6)));
    panel(3, QStringLiteral("Iterations = ") + QString::number(outcome.iterations));
    // The outputs: base value, new value and the change.
    updateGrid(kWhatIfOutputs, outputs_);
    changeShown_ = true;
    return outcome;
}

// Resets the rows only. The next simulate needs nothing more, as it adds the change, now 0, to the
// base values again.
void WhatIfQueries::restore()
{
    const auto reset = [&](const QString& table, QList<WhatIfRecord>& rows) {
        for (WhatIfRecord& r : rows) {
            if (FindWhatIfRow(r.type, r.name, valArr_) < 0)
                Beep();
            r.newVal = r.oldVal;
            r.dif = 0.0;
            storeRecord(table, r);
        }
    };
    reset(kWhatIfInputs, inputs_);
    reset(kWhatIfOutputs, outputs_);
    changeShown_ = false;
    panel(1, QStringLiteral("Ready to start"));
    panel(2, QStringLiteral("Define timestamp and inputs..."));
    panel(3, QString());
}

ExcelSheet WhatIfQueries::reportSheet() const
{
    // Rows of seven cells: TYPE, NAME, DESCR, OLDVAL, UNIT, NEWVAL, DIF.
    QList<QVariantList> rows;
    const QVariantList empty(7);
    const auto heading = [&](const QString& title, int column, const QString& mark) {
        QVariantList row = empty;
        row[2] = title;
        row[column] = mark;
        rows.append(row);
    };
    const auto records = [&](const QList<WhatIfRecord>& list) {
        for (const WhatIfRecord& r : list)
            rows.append({r.type, r.name, r.descr, valueOf(r.oldVal), r.unit, valueOf(r.newVal), valueOf(r.dif)});
    };
    rows.append(empty);
    heading(QStringLiteral("Input (influencing) variables"), 5, QStringLiteral("EDITED"));
    records(inputs_);
    rows.append(empty);
    heading(QStringLiteral("Output (influenced) variables"), 6, QStringLiteral("CHANGED"));
    records(outputs_);
    rows.append(empty);
    ExcelSheet sheet;
    sheet.name = QStringLiteral("QIR");
    sheet.title = caption();
    sheet.columnTitles = {GetText(121), GetText(184), GetText(124), GetText(1626), GetText(205),
                          QStringLiteral("NewVal"), QStringLiteral("Dif")};
    // The table is addressed by column first, so its bounds are 6 and the last row. Two inputs and
    // three outputs give 10 rows: three blank, two headings and five records.
    sheet.values = Table2D<QVariant>(6, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            sheet.values(c, r) = rows[r].value(c);
    return sheet;
}

QString WhatIfQueries::writeReport() const
{
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({reportSheet()}, 7, panels_);
}

void WhatIfQueries::close()
{
    // Without load there is no copy in taskSaved_ to give back; closed_ keeps the destructor from
    // repeating the work.
    if (closed_ || !loaded_)
        return;
    closed_ = true;
    if (tablesPresent()) {
        const auto rewrite = [&](const QString& table, const QList<WhatIfRecord>& rows) {
            // tablesPresent ensures at least one row here. Only the first kWiColumns cells of a
            // record are written, so cellsOf must keep its cells in the order of the table's
            // columns.
            StringTable t(int(rows.size()) - 1, kWiColumns - 1);
            for (int r = 0; r < rows.size(); ++r) {
                const QStringList cells = cellsOf(rows[r]);
                for (int c = 0; c < kWiColumns; ++c)
                    t(r, c) = cells[c];
            }
            RewriteWhatIfTable(db_, dbPath_, table, t);
        };
        rewrite(kWhatIfInputs, inputs_);
        rewrite(kWhatIfOutputs, outputs_);
    }
    db_.close();
    gAppState.AutomaticMode = false;
    gAppState.LibraryMode = false;
    gBusy = false;
    gCancelled = true;
    // The saved task gets the copy made in load, while the model task comes from gSnapTask, which
    // drops the values of the queries.
    records_.saved = taskSaved_;
    records_.task = gSnapTask;
    times_.clear();
    current_ = 0;
}

}  // namespace voran
