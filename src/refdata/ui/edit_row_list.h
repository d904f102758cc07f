#pragma once
// A list of a reference editor with its edit row: a report list whose columns
// fit their contents (the user cannot drag them out of shape) and, above it, a
// row of heading labels and fields that lie exactly over the columns. A blank
// heading hides its column and field. Enter and Right in a field move to the
// next visible field of the row (after the last back to the first), Left to
// the previous one.

#include "core/db/db.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace voran {

class EditRowList : public QWidget {
    Q_OBJECT
public:
    // `listName` is the list's object name; fields are named "<fieldName>_<n>"
    // with n the form's field number, from `firstField`.
    EditRowList(const QString& listName, const QString& fieldName, int firstField, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QLabel* titleLabel() const { return title_; }
    // One column and one field per heading; `fieldHeadings` are the captions
    // of the labels over the fields (the list's own headings when empty).
    void setColumns(const QStringList& headings, const QStringList& fieldHeadings = {});
    // Field i (from 0 within the row) becomes a drop-down list of `choices`.
    void setChoices(int field, const QStringList& choices);
    // A button at the right end of field i.
    QToolButton* addFieldButton(int field);
    QLineEdit* lineEdit(int field) const;
    QComboBox* comboBox(int field) const;
    QWidget* fieldWidget(int field) const { return fields_.value(field); }
    QLabel* headingLabel(int field) const { return labels_.value(field); }
    int fieldCount() const { return int(fields_.size()); }

    // The rows shown (texts per column); a table whose first cell is empty is
    // shown as an empty list.
    void setTable(const RowTable& rows);
    const RowTable& table() const { return table_; }
    bool isEmpty() const { return table_.isEmpty(); }
    int count() const { return int(table_.size()); }

    // Position from 1; -1 when nothing is selected.
    int selectedPosition() const;
    void selectPosition(int position);
    // Selects the item whose cell in `column` equals `text` (without regard to
    // case); false when there is none.
    bool selectByText(const QString& text, int column = 0);
    QStringList selectedTexts() const;

    QStringList fieldTexts() const;
    void setFieldTexts(const QStringList& texts);
    void setFieldText(int field, const QString& text);
    QString fieldText(int field) const;
    void clearFields();
    // The edit row shows the selected item (cleared when none).
    void fillFieldsFromSelection();
    void focusField(int field);

    // The active list takes the fields' background, the inactive one grey.
    void setActive(bool active);
    QTreeWidget* list() const { return list_; }

signals:
    // The user clicked the list or entered a field of the row.
    void rowActivated();
    void selectionClicked();
    void fieldEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void layoutEditRow();
    QString textOf(int field) const;

    QString fieldName_;
    int firstField_;
    QLabel* title_;
    QWidget* row_;
    QTreeWidget* list_;
    QList<QLabel*> labels_;
    QList<QWidget*> fields_;
    QList<QToolButton*> buttons_;
    RowTable table_;
};

}  // namespace voran
