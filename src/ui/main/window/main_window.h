#pragma once
// The main window frmGUI: the opening screen until the first task is shown,
// then the task view (the flowsheet area, the scroll bars and the status bar)
// under one menu bar whose arrays are captioned from the language texts and
// whose states are recomputed from the state of the task, the user and the
// view, never stored.

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/window/flowsheet_area.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QWidget;

namespace voran {

class ComponentTrackingPanel;
enum class ImportOutcome;

// One menu array: its items in index order (each QAction carries the array's
// name as objectName and its index in data()) and the menu that holds them.
struct MenuArray {
    QMenu* menu = nullptr;
    QList<QAction*> items;
    QAction* at(int index) const { return index >= 0 && index < items.size() ? items[index] : nullptr; }
    int upperBound() const { return int(items.size()) - 1; }
};

// Flags of the values shown on the flowsheet (kept with the view).
struct ViewValueFlags {
    bool ShowFlows = false;
    bool ShowTemperatures = false;
    bool ShowPressures = false;
    bool ShowWetnesses = false;
    bool ShowAllBrief = false;
    int TrackedComponent = 0;
};

class frmGUI : public QMainWindow, public StatusPanels {
    Q_OBJECT
public:
    explicit frmGUI(QWidget* parent = nullptr);
    ~frmGUI() override;

    // The form's load: clears the stop flag, hides the stop menus and, unless
    // a task was shown, runs Load. False when the program cannot go on.
    bool FormLoad();
    // The task that OpenTask or a new task left in gTask is shown in the task view.
    void ShowLoadedTask();
    void Opening_Form_Set(bool startForm, bool plusImage);
    // Runs the activation handling as a window activation does.
    void Activate();

    bool isPrepared() const { return prepared_; }
    bool isTaskShown() const { return mTaskShown; }
    FlowsheetArea& flowsheet() { return *area_; }
    // Replaces the stand-in flowsheet area with the real one.
    void setFlowsheetArea(std::unique_ptr<FlowsheetArea> area);
    ViewValueFlags& viewValues() { return viewValues_; }
    MenuArray& menuArray(const QString& name);

    // Captions (menu tree and captions).
    void SetMainMenuCaptions();
    void SetCalculationMenuCaptions();
    void BuildVariantRunMenus();
    void SetExportTargetCaption();
    void SetHistoryMenuCaption();

    // States.
    void RefreshMenuStates();
    void UpdateProgramMenu();
    void UpdateTaskMenu();
    void UpdateImportMenu();
    void UpdateHistoryMenu();
    void UpdateCalculationMenu();
    void UpdateVariantMenu();
    void UpdateVariantRunMenu(int count, int which);
    void UpdateEditMenus();
    void UpdateViewValuesMenu();
    void ApplyViewValuesChecks();
    void ResetViewValuesMenu();
    void UpdateScreenMenuChecks();
    void ApplyAccessMode();
    void LockMenusForStreamDrawing(bool on);
    void LockMenusForMoving(bool on);
    void LockMenusForImport(bool on);

    // The menu handlers, one per array, each with the item's index.
    void mnuGUI_Click(int index);
    void mnuProgram_Click(int index);
    void mnuProgramAdmin_Click(int index);
    void mnuTask_Click(int index);
    void mnuSolver_Click(int index);
    void mnuSubmenu_Click(const QString& array, int index);
    // The settings dialog frmConf on a page, for the open task or for the
    // program; false when it was cancelled.
    bool OpenSettings(int page, bool forTask);
    void mnuAccessories_Click(int index);
    void mnuAccessoriesUE_Click(int index);
    // Options items of the task view other than the settings and the units:
    // Language, Task header, Scrollbars, Gridlines, Flowrates, Comments.
    void mnuOptions_Click(int index);
    // Program > Language and Options > Language: the language dialog, then
    // the menus and the opening screen in the language chosen.
    void ShowLanguageDialog();
    // Options > Comments: the task's comment file, created with its heading
    // when missing, handed to the desktop's editor.
    void OpenCommentFile();
    // Administration items whose editors come with the data sources and the
    // reference databases: the editor, then its database compacted.
    void RunAdministrationEditor(int index);
    // Flowsheet > Screen: 0 Match 1 screen, 1 Normal size, 2 Zoom, 3 Move
    // area, 4 Working area, 6 To clipboard.
    void mnuSystemZoom_Click(int index);
    // Flowsheet > Print: 0 Current screen, 1 Whole flowsheet, on a printer
    // chosen from the installed ones.
    void mnuSystemPrint_Click(int index);
    // Flowsheet > Carpet image: the background picture chosen in the image
    // library (a name in angle brackets removes it).
    void ScreenBackground();
    // The Flowsheet menu: 0 Redraw, 7 Check, 10 to 13 the kinds of values
    // kept shown, 14 All (brief), 16 Tracking components, 18 Undo all.
    void mnuSystem_Click(int index);
    // The component-tracking window: opened from the Flowsheet menu, filled
    // with the task's components and kept inside the flowsheet area;
    // choosing a component shows the flowsheet by it in view-only mode, and
    // closing (which every path that hides the window goes through) gives
    // back the mode from before, and redraws when asked.
    void OpenTrackingWindow();
    void UpdateCompWindow();
    void ReplaceCompWindow();
    void optComp_Click(int index);
    void CloseTrackingWindow(bool redraw = true);
    ComponentTrackingPanel* trackingPanel() { return pctDesc1_; }
    // Escape: the pending flowsheet command is given up (a route being drawn
    // is interrupted, a held block stops moving, a zoom or selection not yet
    // drawn gives back its mode, any other command returns to none).
    void CancelPendingAction();
    void mnuNodes_Click(int index);
    void OpenHeatOrReactionNodes(bool heatNodes, const QString& caption);
    // The task commands. AskSaveTaskChanges asks to save the modified task
    // (and saves it): true when saved. NewTaskFile and OpenTaskFile ask for
    // the file and leave the new or opened task in gTask: true on success.
    bool AskSaveTaskChanges();
    bool NewTaskFile();
    bool OpenTaskFile();
    // One calculation of the task; fileBytes is the run log's length before it.
    void SingleRun(qint64& fileBytes);
    // The solver settings before a run: false when they were cancelled.
    bool IsSolverStarted();

    // Task > Import/export, History, Reports and Yields.
    void mnuTaskImport_Click(int index);
    void mnuTaskHistory_Click(int index);
    void mnuTaskReports_Click(int index);
    void mnuTaskYields_Click(int index);
    // The import of the measured values of one balancing period into gTask,
    // the kind chosen by the user; while it runs only Stop importing is
    // offered. Anything but Applied leaves the task as it was.
    ImportOutcome SingleImport();
    // The variant view: entered from Calculation > Variants..., the Variants
    // menu, and its two run submenus (which 3 Calculate, 4 Calculate with
    // import; their items have the indexes of the Calculation menu).
    void EnterVariantView();
    // The start of variant work (the task check, the snapshot of the base
    // task and its solution, the view's mode, the check of the stored
    // variants); false, with the check's message, when the task cannot be
    // calculated. Then the variants dialog opens a variant into the task
    // (variants::OpenVariantIntoTask), and ShowOpenedVariant shows it.
    bool BeginVariantWork();
    void ShowOpenedVariant();
    // Calculation > Simulation.
    void RunSimulationCases();
    // Calculation > Restore M-types: the type-change editor over the task.
    void restoreMeasurementTypes();
    // Calculation > EPANET network: the task's network solved by EPANET.
    void RunEpanetNetwork();
    // Calculation > What-if?: the what-if application over the open task.
    void openWhatIfApplication();
    void mnuVariants_Click(int index);
    void mnuVariSolver_Click(int which, int index);
    // The base task of the view with the measured values of one period imported.
    ImportOutcome ImportToBaseTask();

    // Routes a chosen item to the handler of its array.
    void MenuItemClicked(const QString& array, int index);

    // StatusPanels.
    int panelCount() const override { return 3; }
    bool isPanelVisible(int index) const override;
    void setPanelVisible(int index, bool visible) override;
    void setPanelCaption(int index, const QString& text) override;
    void setPanelGeometry(int index, int leftTwips, int widthTwips) override;
    int innerWidthTwips() const override;
    void refresh() override;
    QString panelCaption(int index) const;
    // The program's command line, which decides whether closing asks the
    // logout question (the process's own arguments unless set).
    void setCommandLine(const QStringList& arguments) { commandLine_ = arguments; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void BuildMenus();
    // The item menus as the flowsheet's pop-ups, and what the flowsheet's
    // commands ask of the window.
    void InstallFlowsheetMouse();
    // What the screen commands ask of the window: menu locks and check marks.
    void InstallScreenCommands();
    // After a screen command: the Options check marks, the Screen check
    // marks and the scroll bars follow the view.
    void ScreenCommandEnd();
    QMenu* BuildMenuArray(const QString& name, QMenu* menu);
    void Load();
    void GUI_Form_Load();
    void GUI_Form_Activate();
    void GUI_Form_Resize();
    void SetUpOpeningScreen();
    void ResizeOpeningScreen();
    void EnforceMinimumSize(int minWidthTwips, int minHeightTwips);
    bool QueryUnload();
    bool Form_QueryUnload_Save(bool taskOk, const QString& caption, const QString& message);
    bool Unload();
    void OpenRecentTask(int entry);
    // The save question of New, Open and the recent tasks, asked while the
    // task is marked modified: false when a wanted save failed.
    bool AskSaveBeforeLeavingTask();
    // Save and Save as of an inconsistent task ask first: true to go on.
    bool AskSaveInconsistentTask();
    bool CreateNewTask(const TaskFileSpec& previousFile);
    void ResetViewAfterOpen();
    void StartStatisticsProgram();
    // Task > Export target: the item picker of the export targets (or none).
    void ChooseExportTarget();
    void Calculate(StatusPanels* previousCaller);
    // Flowsheet > Data review > Brief: writes the task's system data listing and shows it.
    void ShowSystemDataListing();
    // Data review > Detailed needs nodes or exchangers.
    void UpdateDataReviewMenu();
    void CheckTaskAndSources();
    void ViewValuesClick(int index);
    void ViewAllBriefClick();
    // The view-values flags of the window into the view with their checks;
    // values shown permanently or not at all.
    void ApplyViewValues(bool show);
    void UndoAll();
    // The analyses of the Calculation menu on the solved task; false for an
    // item that is no analysis of this kind.
    bool RunSolverAnalysis(int index);
    // Save to history, Export results and Update guesses on the results of
    // the last run.
    void SaveResultsToHistory();
    // Calculation > Results to Excel > All variables: the workbook of the
    // results of the last run.
    void WriteResultWorkbook();
    void mnuSolverExport_Click(int index);
    void mnuSolverReport_Click(int index);
    void UpdateGuesses();
    void ExportVariables();
    // Routes the items of the Task data submenus and the variant menus;
    // false for other arrays.
    bool RunTaskDataMenuItem(const QString& array, int index);
    void RunVariant();
    void LeaveVariantView();
    // Says that the command is not available yet.
    void NotAvailableYet(const QString& command);
    void caption(const QString& array, int index, const QString& text);

    std::map<QString, MenuArray> menus_;
    std::unique_ptr<FlowsheetArea> area_;
    QWidget* taskView_ = nullptr;
    QWidget* sbrHelp_ = nullptr;
    QLabel* panels_[4] = {};
    QScrollBar* vsbGui_ = nullptr;
    QScrollBar* hsbGui_ = nullptr;
    QPushButton* cmdFocus_ = nullptr;
    QLabel* Image1_ = nullptr;
    QLabel* lblProg1_ = nullptr;
    QLabel* lblProg2_ = nullptr;
    QLabel* Label2_ = nullptr;
    ComponentTrackingPanel* pctDesc1_ = nullptr;
    ViewValueFlags viewValues_;
    bool mTaskShown = false;
    bool mActivated = false;
    bool mPicturePlaced = false;
    bool prepared_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    bool unloadAsked_ = false;
    int helpContext_ = 0;
    QStringList commandLine_;
};

// The main window while one is open (nullptr otherwise).
frmGUI* MainWindow();

// The statistics program of Task > Statistics: the setting STATISTICS of
// [PROGRAMS] in the program configuration, else "Perlan.EXE" in the program
// root; and its arguments: user, language and the task's folder.
QString StatisticsProgramPath();
QStringList StatisticsProgramArguments();

}  // namespace voran
