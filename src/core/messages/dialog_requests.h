#pragma once
// The request blocks through which the task procedures talk to the editors,
// the name dialogs and the question dialog: the caller fills a block, shows
// the form modally (messages().showModal), and the form leaves its answer in
// the block and in gCancelled.

#include <QString>
#include <QStringList>

namespace voran {

// The editor request block: the caller fills it before it opens an editor,
// a nested dialog that reads it too runs between a copy into gEditSaved and
// the copy back.
struct EditContext {
    int Kind = 0;          // page or kind of the dialog: 1 reactions, 2 node, 3 exchanger, ...
    QString Code;          // a text handed to a nested dialog and back (a picture name)
    int Mode = 0;          // flowsheet mode the editor was opened from; 6 view only, 7 variant,
                           // 8 report manager view
    QString GridKind;      // kind code of the list or grid edited (S, T, P, X, EPS, V, R, STOCK ...)
    int Index = 0;         // 1-based item of its task list
    QString CaptionPrefix; // the item's name as the caller shows it
    QString Description;
    QString Status;        // upper case
    QString Measurement;
    QString Tolerance;     // FormatTolerance(Status, tolerance)
    QString FromNode;
    QString ToNode;

    bool operator==(const EditContext&) const = default;
};

// The name dialog block.
struct NameDialogIO {
    QString Name;          // in and out
    QString KindCode;      // upper case
    int Item = 0;
    int MaxLength = 0;
    QStringList Texts = QStringList(5);  // 0 title, 1..3 labels and the length hint
};

// The question dialog block.
struct OkNoDialogIO {
    QString Title;
    QStringList Lines;
    QString OkCaption;
    QString NoCaption;
    int Answer = 0;
    int Option = 0;        // in and out
};

extern EditContext gEdit;
// The caller's request while a nested dialog that reads gEdit runs.
extern EditContext gEditSaved;
extern NameDialogIO gNameDialog;
extern OkNoDialogIO gQuestion;
// Set by the form that was shown: true when it was cancelled.
extern bool gCancelled;
// True when the last editor accepted changes that made the task differ from
// its state before (the caller then redraws or recalculates).
extern bool gEditAccepted;
// The grid search block: the searchable columns (an empty name is not
// offered) with the most characters a searched text may have (0 no limit),
// the chosen column (in and out) and the text searched for (out). The search
// dialog answers in gLoginCancelled: false after OK.
struct SearchRequest {
    QStringList Columns;
    QList<int> MaxLengths;
    int Column = 0;
    QString Text;
};
extern SearchRequest gSearch;

// True while code fills or changes controls itself, and while a form closes
// after OK: the handlers that would react to such a change return at once.
extern bool gBusy;
// gBusy around a programmatic change, restored afterwards.
extern bool gBusySaved;
// The task-modified flag as it was when the open editor was loaded; a
// cancelled editor puts it back.
extern bool gTaskModifiedSaved;

// Clears the grid state after a grid editor closed: gEdit.GridKind, the
// changed flag, current row and column, the query text, and gGridData back
// to the empty table.
void ResetEditGrid();
// The text file the text browser shows.
extern QString gBrowsePath;
// The lines the text browser shows when gBrowsePath names no file; the caller
// fills them before it opens the browser and erases them afterwards.
extern QStringList gBrowseLines;

}  // namespace voran
