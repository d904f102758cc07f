#pragma once
// The menu tree of the main window: every menu array with its items in index
// order, each with its designed caption, the language text that captions it
// at run time (0: a separator, or a caption set by its own rule), whether it
// is hidden from the start and the array of its submenu.

#include <QString>

#include <vector>

namespace voran {

struct MenuItemDef {
    const char* design;           // "-" for a separator
    int text = 0;                 // language text of the caption; 0: separator or own rule
    bool hidden = false;
    const char* submenu = nullptr;  // name of the array the item opens
};

struct MenuArrayDef {
    const char* name;
    std::vector<MenuItemDef> items;
};

// Every array, the top-level array mnuGUI first.
const std::vector<MenuArrayDef>& MainMenuTree();
const MenuArrayDef* FindMenuArrayDef(const QString& name);

// Menu indexes the window's procedures name.
namespace menu {
inline constexpr int kTask = 0, kFlowsheet = 1, kNodes = 2, kStreams = 3, kExchangers = 4, kComments = 5,
                     kAccessories = 6, kOptions = 7, kCalculation = 8, kVariants = 9, kInterrupt = 10, kPopup = 11,
                     kStopImporting = 12, kStopMoving = 13;
inline constexpr int kTaskNew = 0, kTaskOpen = 1, kTaskSave = 3, kTaskSaveAs = 4, kTaskDelete = 6, kTaskImport = 8, kTaskExportTarget = 9, kTaskHistory = 11,
                     kTaskReports = 12, kTaskYields = 13, kTaskViewInExcel = 14, kTaskViewTrends = 15,
                     kTaskStatistics = 16, kTaskRecentFirst = 18, kTaskRecentLast = 22, kTaskRecentSeparator = 23,
                     kTaskExit = 24;
inline constexpr int kCalculate = 0, kCalcResults = 2, kCalcSaveToHistory = 4, kCalcWarnings = 6;
// Items of the Calculation menu (mnuSolver).
inline constexpr int kCalcClassification = 8, kCalcGrossErrors = 9, kCalcSolvability = 10,
                     kCalcNormalizedAdjustments = 11, kCalcPropagation = 12,
                     kCalcSensitivity = 13, kCalcUpdateGuesses = 15;
inline constexpr int kCalcSimulation = 17, kCalcVariants = 19, kCalcPinch = 20, kCalcWhatIf = 21,
                     kCalcRestoreTypes = 22, kCalcEpanet = 23;
// Items of the Export results submenu (mnuSolverExport).
inline constexpr int kExportPreview = 0, kExportRun = 1;
// mnuSolverReport: the task's own report template and book.
inline constexpr int kReportEditTemplateUde = 2, kReportEditTemplate = 3, kReportCreate = 4, kReportView = 5;
}  // namespace menu

}  // namespace voran
