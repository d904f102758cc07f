#pragma once
// Conversion of equation texts between the display form (item names, what
// the editors show and users type) and the stored form (item numbers, what
// the task holds and the evaluator reads); see equation_tokens.h for the
// syntax. Both directions trim the text, turn it to upper case and write
// every "," as "."; names are looked up in the current task (gTask, or the
// task a form is given) without regard to case and shown as the task spells
// them.
//
// A name that the task does not hold is never turned into 0: it stays in the
// token as written and is reported through `unknown`, so that the caller can
// refuse to store the text and name the item. A number without an item shows
// as an empty part, and an empty part is stored as 0 (no item).
//
// Method names are shown by their catalogue name up to "(" ("PF-S"). Where
// that short name belongs to an earlier entry as well (the H2O methods), the
// parameter letters follow a "/" ("H2O/TP" for H2O(T,P)), so that the method
// survives the way back; the short name alone reads as the first entry.

#include <QString>
#include <QStringList>

namespace voran {

struct TaskModel;

// One display-form element that has no item in the task: its token text as
// written, for example "[T<TEMP9>]", or a table token whose table is unknown.
struct UnknownTokenItem {
    QString token;  // the whole token, upper case
    QString name;   // the part that was not found
};

// The converted text; toIndex true gives the stored form, false the display
// form. An empty or blank text gives an empty text. The form with a task
// looks the names up in that task.
QString ConvertExpression(const QString& text, bool toIndex, QList<UnknownTokenItem>* unknown = nullptr);
QString ConvertExpression(const TaskModel& task, const QString& text, bool toIndex,
                          QList<UnknownTokenItem>* unknown = nullptr);

// The converted content of one token of that kind (already upper case).
QString ConvertTokenContent(const QString& kind, const QString& content, bool toIndex,
                            QList<UnknownTokenItem>* unknown = nullptr);

// The stored form of a display text; false, with the message naming every
// unknown item (language text 9101 and the tokens), when a name is not in the
// task. stored then holds the text with those names kept as written.
bool ToStoredForm(const QString& displayText, QString& stored, QString* message = nullptr);

// The message for unknown items: language text 9101, ":" and one token per line.
QString UnknownItemsMessage(const QList<UnknownTokenItem>& unknown);

// Run result codes by number: 1 QMIN, 2 CHI, 3 IT, 4 STAT, 5 FREE, 6 RED,
// 7 UO, 8 VARI, 9 QMIN2, 10 INDEP; 0 and "" outside.
int ResultCodeNumber(const QString& code);
QString ResultCodeName(int number);

}  // namespace voran
