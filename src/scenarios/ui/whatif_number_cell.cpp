/*
 * Handles number entry in the what-if grids. The delegate creates the editor and gives it the
 * cell's text; the editor filters single keys and then checks the whole text after each edit. On
 * commit the model passes the text to a callback instead of storing it itself. HandleWhatIfGridKey
 * covers keys pressed on the grid and either moves the current cell, swallows the key or leaves it
 * to the caller.
 */
#include "scenarios/ui/whatif_number_cell.h"

#include "core/messages/messages.h"
#include "scenarios/ui/whatif_table_editing.h"

#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace voran {

WhatIfEditModel::WhatIfEditModel(QObject* parent, Edited edited)
    : GridModel(parent)
    , edited_(std::move(edited))
{
}

bool WhatIfEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || isCellLocked(index.column()))
        return false;
    const int row = index.row();
    const QString text = value.toString();
    // Runs the callback from the event loop, after the view has finished its commit, so the
    // callback may change the grid. Row and text are captured by value, and with the model as
    // context the call is dropped if the model is destroyed first.
    QTimer::singleShot(0, this, [this, row, text] { edited_(row, text); });
    return true;
}

WhatIfNumberEditor::WhatIfNumberEditor(QWidget* parent)
    : QLineEdit(parent)
{
    // textEdited fires for the user's edits but not for setText, so putting the previous text back
    // does not call this handler again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (WhatIfTableEditing::maxDifTextAccepted(text)) {
            previous_ = text;
            return;
        }
        setText(previous_);
    });
}

void WhatIfNumberEditor::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Filters single printable characters only. Control keys pass through, and pasted text is
    // judged by the textEdited handler.
    if (text.size() == 1 && text.at(0).isPrint()) {
        const QChar c = text.at(0);
        if (!c.isDigit() && c != u'+' && c != u'-' && c != u',' && c != u'.') {
            Beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

WhatIfNumberDelegate::WhatIfNumberDelegate(const QString& editorName, QObject* parent)
    : QStyledItemDelegate(parent)
    , editorName_(editorName)
{
}

QWidget* WhatIfNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new WhatIfNumberEditor(parent);
    editor->setObjectName(editorName_);
    return editor;
}

void WhatIfNumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<WhatIfNumberEditor*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    line->setText(text);
    // setText emits no textEdited, so the editor must be told its starting text separately, as the
    // text to return to after a refused edit.
    line->remember(text);
}

bool HandleWhatIfGridKey(QTableView* grid, const GridModel* model, int rows, QKeyEvent* key)
{
    const QModelIndex current = grid->currentIndex();
    const int row = current.row();
    const int column = current.column();
    const bool locked = model->isCellLocked(column);
    const bool empty = current.data().toString().trimmed().isEmpty();
    int target = -1;
    int code = key->key();
    // Backspace in an empty editable cell beeps and then acts as Return, moving one row down.
    if (code == Qt::Key_Backspace && !locked && empty) {
        Beep();
        code = Qt::Key_Return;
    }
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (rows == 0)
            return false;
        // The last row wraps to the first: with 5 rows, row 4 beeps and goes to row 0, while row 2
        // goes silently to row 3.
        if (row >= rows - 1)
            Beep();
        target = row >= rows - 1 ? 0 : row + 1;
        break;
    case Qt::Key_Up:
        if (rows == 0)
            return false;
        if (row <= 0)
            Beep();
        target = row <= 0 ? rows - 1 : row - 1;
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // False leaves the key to the caller, since an editable cell has content to delete;
        // otherwise it is swallowed with a beep.
        if (!locked && !empty)
            return false;
        Beep();
        return true;
    default:
        if (locked && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            Beep();
            return true;
        }
        return false;
    }
    // Without a current cell the column is -1, so the first column is used.
    grid->setCurrentIndex(grid->model()->index(target, std::max(column, 0)));
    return true;
}

}  // namespace voran
