#pragma once
// What the grids of the what-if windows share: the editor of a number cell
// (MaxDif of the inputs table, the new value of an input in the queries
// window) and the grid's keys.

#include "ui/editors/grid_model.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;
class QTableView;

namespace voran {

// A grid whose typed cell goes to `edited` (row and text) once the edit has
// closed, so that the handler may reread the grid.
class WhatIfEditModel : public GridModel {
public:
    using Edited = std::function<void(int row, const QString& text)>;
    WhatIfEditModel(QObject* parent, Edited edited);
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    Edited edited_;
};

// Digits, signs and the decimal separators pass, any other character is
// refused with the signal; a text that is no longer a number in the making
// goes back to the text before the key.
class WhatIfNumberEditor : public QLineEdit {
public:
    explicit WhatIfNumberEditor(QWidget* parent);
    void remember(const QString& text) { previous_ = text; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString previous_;
};

// Makes WhatIfNumberEditor editors named `editorName`.
class WhatIfNumberDelegate : public QStyledItemDelegate {
public:
    WhatIfNumberDelegate(const QString& editorName, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    QString editorName_;
};

// The grid's keys: Enter acts as Down, Down on the last row goes to the
// first and Up on the first to the last (with the signal); Backspace in an
// empty editable cell acts as Enter (with the signal); typing into a locked
// column, and Delete in an empty cell, are refused with the signal. True when
// the key was handled.
bool HandleWhatIfGridKey(QTableView* grid, const GridModel* model, int rows, QKeyEvent* key);

}  // namespace voran
