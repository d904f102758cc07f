#pragma once
// Solving the task with a variant: the variable table of the task's results,
// the solve wrapper of the what-if windows and variant runs (the base task
// first when the variant's kind needs its results), the calculation of a
// task variant from the main window and the batch periods, and the export
// offer for its results. Every run goes through the tool runner
// (RunTaskForTool) inside a flag guard on the task records its caller binds;
// the saved task, the reference of the main window's modified flag, is never
// used as scratch.

#include "core/task/task.h"

#include <QString>

namespace voran {

class StatusPanels;

// The solver's run switches set for the task (its variant, component
// balances with more than one component, heat balances with energy streams,
// heat nodes or exchangers), then the table of all task variables with
// their values (row 0 the captions). 0, or the negated error number.
int LoadWhatIfResults(const TaskModel& task, Table2D<QString>& table);

// The steps of RunWhatIfTask; a run that ends before the solve says where.
enum WhatIfStep {
    WhatIfSolved = 0,
    WhatIfStart = 12,
    WhatIfVariantStart = 13,
    WhatIfBaseRun = 14,          // the base run of a variant of kind 1 or 2 failed
    WhatIfVariantNotLoaded = 16, // the variant could not be applied
    WhatIfCheckFailed = 17,      // the task with the variant failed its check
    WhatIfSolve = 18,
    WhatIfRunFailed = 19,        // the run itself failed
};

struct WhatIfRun {
    int step = WhatIfStart;
    bool solved = false;
    double qmin = -1;
    int iterations = 0;
};

// What the caller of a variant or what-if run hands it: the panels that show
// the runs' progress, the table that receives the rows a variant takes over
// from its base run as start values (the batch periods carry them on to the
// next period), and the table the runs list their stock rows in (see
// RunBase; the caller's grid). Any may be left out (nullptr).
struct VariantRunHandOver {
    StatusPanels* panels = nullptr;
    Table2D<QString>* startValues = nullptr;
    Table2D<QString>* stockTable = nullptr;
};

// One solve of records.task. With a variant shown (task.Variant.Id above 0)
// the variant is applied first: for kinds 1 and 2 onto the solved base task,
// whose reconciled values become start values (of the unmeasured variables
// for kind 1, of all for kind 2; the taken rows also go to the hand-over's
// start values when there are any). Returns the step: 0 when solved (the
// task then holds the solution), else 14, 16, 17 or 19 with the task as it
// was; 16 and 17 write "Erroneous or incomplete task !" to the run log.
int RunWhatIfTask(const TaskRecords& records, WhatIfRun& run, const VariantRunHandOver& handOver = {});

// How RunWhatIfModel reports: with the program's normal messages, or
// silently in library mode (automatic mode kept).
enum class WhatIfMessages { Interactive, Silent };
// RunWhatIfTask with the mode flags set for `messages` and given back after.
// 0 when solved, else the step code.
int RunWhatIfModel(const TaskRecords& records, WhatIfMessages messages, const VariantRunHandOver& handOver = {});

// The variant calculation and its export offer: installed into
// exchange/variant_calculation.h, which the batch periods and the windows call.
namespace variants {

// Calculates variant `variant` of the task from its current measured values:
// the base task solved silently, its results made the variant's inputs by
// the variant's kind, the variant's rows and export tags applied and the
// variant solved (with the program's messages when `form` is given, silently
// without one). The base task is the variant view's base (gSnapTask) while a
// variant is shown, else records.task. records.variantResult receives the
// variant's task; records.task, records.saved and gSnapTask stay as the
// caller had them, records.task then holding the variant's number. With DEBUG in the configuration the task
// given to the solver stays as task name + "@V" + number + ".BDT". True when
// the variant was calculated; a failing base run beeps, and a variant that
// is not stored is refused with a message before anything is solved. The
// runs show their progress in `handOver.panels` (the form); its start values
// (when given) receive the rows the variant took over from its base run.
bool CalculateVariantWithImport(const TaskRecords& records, int variant, const VariantRunHandOver& handOver);

// After a calculated variant: the export offer for its results, with the
// task and the window mode as they were afterwards. Nothing when the
// variant result holds no variant.
void SaveVariantTaskCopy(const TaskRecords& records, StatusPanels* form);

}  // namespace variants
}  // namespace voran
