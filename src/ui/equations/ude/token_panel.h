#pragma once
// The token panel of the user-equation editor (pctUpper): buttons that type
// digits, operators and functions into the equation text, and buttons that
// ask for a task item through the item picker and insert its reference in
// display form ("[S<FEED>]", "[C<FEED:H2O>]", "[LMTD2<T1:T2:T3:T4:0>]").
// A cancelled pick inserts nothing. The picker's reference mode is the
// editor's during single picks and off during the picks of several steps, and
// is put back whatever happens.

#include "ui/equations/selection/pick_codes.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace voran {

// Inserting `token` over the selection (start, length) of `text`: the text
// "0" (the placeholder of a new equation) counts as empty; the caret stands
// after the token, or between the parentheses of a token that ends in "()".
struct TextInsertion {
    QString text;
    int caret = 0;
};
TextInsertion InsertToken(const QString& text, int selectionStart, int selectionLength, const QString& token);

// One pick of an item of a picker kind as a reference: "[" kind "<" ID ">]",
// the stream kinds MF, HF and MF+M written as S, a trailing "+" dropped; for
// "UE" the display text of that equation in parentheses. The lists that
// answer with the chosen variable's kind (PSN, PSM) are named by that kind.
// option is the picker's reference mode during the pick. False when cancelled.
bool PickToken(PickCode kind, QString& token, int& index, int option);

class UdeTokenPanel : public QWidget {
    Q_OBJECT
public:
    explicit UdeTokenPanel(QWidget* parent = nullptr);

    // The editor kind (0..3); in report-template mode (3) single picks run
    // with the picker's reference mode on.
    void setEditorKind(int kind);
    // Receives every text a button inserts.
    void setInserter(std::function<void(const QString&)> insert) { insert_ = std::move(insert); }
    // Receives the clicks of the equation-wizard buttons (by button name).
    void setWizardOpener(std::function<void(const QString&)> open) { openWizard_ = std::move(open); }
    // Enables the reference buttons by what the task holds; run after every
    // change of the task's lists, not on every key.
    void UpdateStates();
    // Sets the captions and tool tips from the language texts; the buttons
    // keep their captions whole.
    void DescPanel();
    // Whether a button may be narrower than its caption (on a small screen).
    void KeepCaptionsWhole(bool whole);

    QPushButton* button(const QString& name) const;

private:
    QPushButton* addButton(const char* name, const QString& caption);
    void insert(const QString& text);
    void clickReference(const QString& name);
    int editorOption() const { return kind_ == 3 ? -1 : 0; }

    int kind_ = 0;
    QList<QPushButton*> captioned_;
    std::function<void(const QString&)> insert_;
    std::function<void(const QString&)> openWizard_;
};

}  // namespace voran
