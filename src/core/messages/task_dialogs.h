#pragma once
// Entry points that open the task's editors, the name dialogs, the program's
// file dialog and a few questions. Each fills its request block, shows the
// form modally through the message service and reads gCancelled and the
// answer fields.

#include "core/task/item_names.h"
#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

// Flowsheet modes of the main window.
enum GuiMode : int {
    GuiModeNone = 0,
    GuiModeFull = 1,
    GuiModeNodes = 2,
    GuiModeStreams = 3,
    GuiModeExchangers = 4,
    GuiModeComments = 5,
    GuiModeViewOnly = 6,
    GuiModeVariant = 7,
};

// The flowsheet mode of the main window (0 none); the editors and the rename
// dialog take it as theirs (view and variant modes change no task item).
extern int gGuiMode;
// The pending flowsheet operation of the main window (GuiAction, 0 none).
extern int gGuiAction;

// Editors; true unless the editor was cancelled (or not opened).
bool EditHeatFunctions();
bool EditComponents();
// The list editor of a variable kind (T, P, X, EPS, V).
bool EditVariableList(Kind kind);
bool EditReactions();
// The user-equation editor of one kind: 0 pre-processing functions, 1 model
// equations, 2 post-processing functions, 3 report-template mode.
bool EditUserEquations(int kind);
// In the general mode the node is made a balance node before the editor
// opens, so that it stays one also when the editor is cancelled.
bool EditNode(const QString& caption, int node, int mode);
// Only in the exchangers mode; false at once otherwise.
bool EditExchanger(const QString& caption, int exchanger, int mode);
bool EditStream(const QString& caption, const QString& status, const QString& measurementText, int stream,
                int mode, double tolerance);
// Asks first; ok is true when the stock list editor was shown and accepted.
void AskEditStocks(bool& ok);

// Name dialogs of the items of a list; the dialog carries the list's code.
bool CheckNewItemName(NameList list, int index, const QString& name);
bool PrepareRename(NameList list, int index);
bool RenameModelItem(NameList list, int index);
QString GetNameLengthHint(int maxLength);

// Questions.
bool AskYesNo(const QString& prompt, const QString& title, int defaultButton);
int AskOkNo(const QString& title, const QString& prompt, const QString& okCaption, const QString& noCaption,
            int& option);
// The program's file dialog; true when a file was chosen (its folder and name
// are then in gTaskFile). Mode 4 is the save-as request.
bool AskFileName(int mode, const QString& caption, const QString& okCaption, const QString& folder,
                 const QString& pattern);

// The flowsheet mode the current user may use.
int LimitEditModeByRights(int mode);
// True when the current user may change the tasks of the folder: rights 4
// and above anywhere, rights 3 in the own folder only, nobody else.
bool MayEditTasksIn(const QString& folder);
// Shows the text browser for a file that exists.
void BrowseTextFile(const QString& path);

}  // namespace voran
