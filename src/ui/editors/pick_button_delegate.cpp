#include "ui/editors/pick_button_delegate.h"

#include "ui/editors/editor_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace voran {

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
}

PickButtonDelegate::PickButtonDelegate(EditorGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid)
{
}

QRect PickButtonDelegate::buttonRect(const QRect& cell)
{
    const int w = std::min(cell.width(), std::max(16, cell.height()));
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool PickButtonDelegate::hasButton(const QModelIndex& index) const
{
    const auto& columns = grid_->gridModel()->columns();
    return index.isValid() && index.column() < columns.size() && columns[index.column()].button;
}

void PickButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect button = buttonRect(option.rect);
    QStyleOptionViewItem text = option;
    text.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton b;
    b.rect = button;
    b.text = kEllipsis;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
}

QWidget* PickButtonDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setObjectName(QStringLiteral("gridCellEditor"));
    grid_->setOpenEditor(editor, index);
    return editor;
}

void PickButtonDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line && line->text() != text)
        line->setText(text);
}

void PickButtonDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // Each key was committed as it was typed.
}

void PickButtonDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QRect r = option.rect;
    if (hasButton(index))
        r.setRight(buttonRect(option.rect).left() - 1);
    editor->setGeometry(r);
}

bool PickButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonPress && hasButton(index)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            grid_->setCurrentCell(index.row(), index.column());
            grid_->emitButtonClicked(index.row(), index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool PickButtonDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && grid_->handleGridKey(static_cast<QKeyEvent*>(event), line))
            return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace voran
