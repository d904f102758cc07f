#pragma once
// The work of the what-if queries window frmQiR3, without windows. For a
// balance time it builds the base case from plant data (whatif_plant_values.h)
// and shows the influencing variables (table INPUTS of the task's what-if
// database) and the influenced ones (OUTPUTS) with their base values. A new
// value typed for an input is kept within OLDVAL +- MAXDIF; Simulate solves
// the task with the inputs changed and fills the outputs' new values and
// changes; Restore goes back to the base case; the report writes both
// tables to a workbook.
//
// It works on the model task of the application window (gSnapTask): every
// balance time and every query writes into the task of the records it is
// given and solves it; closing gives back task = gSnapTask and the saved
// task as found, and leaves both tables with their rows and the base values
// of the last balance time, NEWVAL and DIF empty.

#include "core/db/db.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "scenarios/whatif/whatif_plant_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace voran {

class StatusPanels;

// The first row from row 1 on whose columns 0 and 1 are `type` and `name`
// exactly; -1 when there is none.
int FindWhatIfRow(const QString& type, const QString& name, const StringTable& table);

// A value typed for an input with base value `oldVal`, kept within
// oldVal +- maxDif: a value further away becomes the nearer limit. No limit
// when maxDif is empty, 0 or negative.
struct WhatIfClamp {
    double value = 0;
    bool adjusted = false;
};
WhatIfClamp ClampToMaxDif(double oldVal, const std::optional<double>& maxDif, double value);
// The warning box's text of an adjusted value of variable `type` `name`.
QString MaxDifWarning(const QString& type, const QString& name, double oldVal, double maxDif, double entered,
                      double adjusted);

// One row of INPUTS or OUTPUTS; an empty value is Null in the table.
struct WhatIfRecord {
    QString type, name, descr, unit;
    std::optional<double> oldVal, maxDif, newVal, dif;
};

// The outcome of a query.
struct WhatIfQueryOutcome {
    bool solved = false;
    int statusClass = 0;  // 0 good, 1 not converged, 2 QMIN above 1, 3 both
    QString statusText;   // of the class; empty for class 0
    double qmin = 0;
    int iterations = 0;
};

// The outcome of a typed input value.
struct WhatIfEdit {
    bool stored = false;
    bool adjusted = false;  // brought to the nearer limit of OLDVAL +- MAXDIF
    double value = 0;       // the value stored
    QString warning;        // the box text when adjusted
};

class WhatIfQueries {
public:
    // `records` the task records the queries work on; `panels` (may be null)
    // receive the progress texts, also of the runs; the runs list their stock
    // rows in `stockTable` (see RunBase; the caller's grid, may be null).
    WhatIfQueries(const TaskRecords& records, StatusPanels* panels, Table2D<QString>* stockTable = nullptr);
    ~WhatIfQueries();

    // Loads the window's state: both tables, and when both hold rows the
    // query settings, the task's variable table, the balance times and the
    // base case of the newest. False when a table has no row.
    bool load();
    bool tablesPresent() const { return inputsPresent_ && outputsPresent_; }
    // "Missing table(s): " and the titles of the empty tables.
    QString missingTablesMessage() const;

    QString caption() const;
    QString title() const;

    const QList<WhatIfRecord>& inputs() const { return inputs_; }
    const QList<WhatIfRecord>& outputs() const { return outputs_; }
    // Characters per grid column, shared by both grids; MAXDIF 0 (hidden).
    const QList<int>& columnWidths() const { return widths_; }

    // The balance times offered, newest first, and the current one.
    const QList<double>& times() const { return times_; }
    double currentTime() const { return current_; }
    // A balance time chosen from the list: nothing when it is the current
    // one (false), else the base case of that time.
    bool chooseTime(double t);
    // A time set with the date dialog put into the list: its position there.
    // A new time goes on top, or at the end when it is older than every
    // listed time or the list is empty (both with the signal).
    int placeSetTime(double t);
    // The start of a time set with the date dialog: for a daily period the
    // date at the task's starting hour.
    double setTimeFromAnswer(const QString& answer) const;
    // The time the date dialog starts from: the list's, else the start of the
    // task's last imported period; 0 when there is neither.
    double dateDialogTime() const;

    // What the last base case came to.
    const BaseCase& baseCase() const { return base_; }
    bool baseCaseDone() const { return baseArr_.Upper1() >= 0; }
    // "CHANGE" stands over the outputs after a query.
    bool changeShown() const { return changeShown_; }

    // A value typed into row `row` of the inputs.
    WhatIfEdit editInput(int row, double value);
    WhatIfQueryOutcome simulate();
    void restore();

    // The report's sheet "QIR" and its writing through SaveExcelSheets.
    ExcelSheet reportSheet() const;
    QString writeReport() const;

    // Rewrites both tables without NEWVAL and DIF and gives the task and
    // the flags back. Runs once; later calls do nothing.
    void close();

private:
    void applyBalTime(double t);
    void fillRecords(const QString& table, QList<WhatIfRecord>& rows);
    // Each row's base value from the base case, its new value and change
    // from the last query's results (none: no change), stored.
    void updateGrid(const QString& table, QList<WhatIfRecord>& rows);
    void storeRecord(const QString& table, const WhatIfRecord& record);
    void readRecords();
    int runTaskModel();
    void panel(int index, const QString& text) const;

    TaskRecords records_;
    StatusPanels* panels_;
    Table2D<QString>* stockTable_;
    Db db_;
    QString dbPath_;
    bool loaded_ = false;
    bool closed_ = false;
    bool inputsPresent_ = false;
    bool outputsPresent_ = false;
    QList<WhatIfRecord> inputs_, outputs_;
    QList<int> widths_;
    QString dtbId_;
    int variant_ = 0;
    QString exportPrefix_;
    ImportTags tags_;
    QList<double> times_;
    double current_ = 0;
    StringTable valArr_, timeArr_, baseArr_, variArr_, whatArr_;
    BaseCase base_;
    bool changeShown_ = false;
    TaskModel taskSaved_;
};

}  // namespace voran
