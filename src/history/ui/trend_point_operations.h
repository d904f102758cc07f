#pragma once
// What the trend window does with the balancing period of a picked point
// besides removing it: repairing it (its measured values imported again, the
// task solved for it and the new results offered to the history) and, while
// Monte Carlo results are viewed, taking its values into the base task.

#include <QString>

#include <functional>

namespace voran {

// What a repair shows in the main window. The main window installs it; with
// an empty slot (no main window) there is nothing to show.
struct RepairMainWindow {
    std::function<QString()> caption;
    std::function<void(const QString& caption)> setCaption;
    // The Calculation menu and the flowsheet follow the task loaded now.
    std::function<void()> showTask;
};
RepairMainWindow& repairMainWindow();

// How a repair ended.
enum class RepairEnd {
    NoDate,     // the point's date is no date: a beep, nothing changed
    Cancelled,  // a question was answered with Cancel: nothing changed
    NoImport,   // the import delivered nothing: a beep, the task put back
    Failed,     // the task could not be saved or solved: the task put back
    Kept,       // the new solution passed the gross-error test and stays loaded
    Restored,   // it did not: the task as it was, saved again and unsolved
};

// Repairs the period that starts at `pointDate` ("dd.mm.yyyy hh:nn"). The
// task copy, the flowsheet's mode and action and the main window's caption
// are kept first and put back on every end but Kept, also when an error is
// thrown (reported as "RepairData"). `reread` is called when the trend must
// read its series again (after a repair that was put back).
RepairEnd RepairPointPeriod(const QString& pointDate, const std::function<void()>& reread);

// The import step of a repair: the user chooses how to import (the picker's
// kind "MUM"), and the values of the task's balancing period are imported.
// True when values were taken into the task.
bool ImportPointPeriod();

// Takes the measured values stored for the period that starts at
// `pointDate` into the base task of the Monte Carlo task shown (its file name
// without "@MC"), which replaces the loaded task; the user confirms the new
// data. False, with the task as it was, when the base task cannot be read or
// no value is stored.
bool TakePointData(const QString& pointDate);

}  // namespace voran
