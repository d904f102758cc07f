#pragma once
// The request blocks through which the task procedures talk to the editors,
// the name dialogs and the question dialog: the caller fills a block, shows
// the form modally (messages().showModal), and the form leaves its answer in
// the block and in gCancelled.

#include <QString>
#include <QStringList>

namespace voran {

// The editor request block.
struct EditContext {
    int Kind = 0;          // 1 reactions, 2 node, 3 exchanger
    int CallingMode = 0;   // flowsheet mode the editor was opened from; 8 report manager view
    QString KindCode;
    int Item = 0;
    QString Caption;
    QString Description;
    QString Status;
    QString MeasurementText;
    QString ToleranceText;
    QString FromNodeName;
    QString ToNodeName;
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

// The text file the text browser shows.
extern QString gBrowsePath;

}  // namespace voran
