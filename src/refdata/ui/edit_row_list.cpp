/*
 * Keeps a row of labels and fields lined up over the columns of a tree list. One index runs
 * through columns, labels and fields; setColumns builds them and must come before the calls that
 * address a field. table_ holds the texts as given and the list shows a padded copy, row for row,
 * so a position in one is valid in the other. layoutEditRow takes the places from the list header
 * when a section or the widget changes size. A clicked row is not copied into the fields here; the
 * owner does that in answer to the signals.
 */
#include "refdata/ui/edit_row_list.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

const QColor kInactive(225, 225, 225);

bool blank(const QString& heading)
{
    return heading.trimmed().isEmpty();
}

}  // namespace

EditRowList::EditRowList(const QString& listName, const QString& fieldName, int firstField, QWidget* parent)
    : QWidget(parent), fieldName_(fieldName), firstField_(firstField)
{
    title_ = new QLabel(this);
    title_->setObjectName(listName + QStringLiteral("Title"));
    row_ = new QWidget(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(listName);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title_);
    layout->addWidget(row_);
    layout->addWidget(list_, 1);
    connect(list_->header(), &QHeaderView::sectionResized, this, [this] { layoutEditRow(); });
    // itemClicked comes from the mouse, not from selectPosition, so selecting from code raises
    // neither signal.
    connect(list_, &QTreeWidget::itemClicked, this, [this] {
        emit rowActivated();
        emit selectionClicked();
    });
}

void EditRowList::setTitle(const QString& title)
{
    title_->setText(title);
}

void EditRowList::setColumns(const QStringList& headings, const QStringList& fieldHeadings)
{
    // The old pointers must leave the lists before the column count changes: the header can report
    // sectionResized at once, and layoutEditRow would then reach deleted widgets.
    qDeleteAll(labels_);
    qDeleteAll(fields_);
    labels_.clear();
    fields_.clear();
    buttons_.clear();
    list_->setColumnCount(int(headings.size()));
    list_->setHeaderLabels(headings);
    for (int i = 0; i < headings.size(); ++i) {
        auto* label = new QLabel(fieldHeadings.value(i, headings[i]).trimmed(), row_);
        label->setObjectName(QStringLiteral("lblHead_%1").arg(firstField_ + i));
        auto* edit = new QLineEdit(row_);
        edit->setObjectName(QStringLiteral("%1_%2").arg(fieldName_).arg(firstField_ + i));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &EditRowList::fieldEdited);
        labels_ << label;
        fields_ << edit;
        list_->setColumnHidden(i, blank(headings[i]));
    }
    // One height serves label and field: a size hint of 20 gives a row of 44, which layoutEditRow
    // halves to 22 each.
    const int h = fields_.isEmpty() ? 0 : fields_[0]->sizeHint().height();
    row_->setFixedHeight(h * 2 + 4);
    fitColumns();
}

// The field's line edit is deleted, so a pointer taken from lineEdit() earlier is no longer valid,
// and lineEdit() returns null for this field from then on. The combo box takes over the object
// name and starts with nothing chosen.
void EditRowList::setChoices(int field, const QStringList& choices)
{
    if (field < 0 || field >= fields_.size())
        return;
    auto* combo = new QComboBox(row_);
    combo->setObjectName(fields_[field]->objectName());
    combo->addItems(choices);
    combo->setCurrentIndex(-1);
    combo->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, &EditRowList::fieldEdited);
    delete fields_[field];
    fields_[field] = combo;
    layoutEditRow();
}

QToolButton* EditRowList::addFieldButton(int field)
{
    auto* button = new QToolButton(row_);
    button->setText(QStringLiteral("..."));
    // buttons_ does not run parallel to fields_, so each button carries its field's index for
    // layoutEditRow.
    button->setProperty("field", field);
    buttons_ << button;
    // Tab goes from the field to its button and on to the next field.
    if (QWidget* target = fields_.value(field)) {
        QWidget::setTabOrder(target, button);
        if (QWidget* next = fields_.value(field + 1))
            QWidget::setTabOrder(button, next);
    }
    layoutEditRow();
    return button;
}

QLineEdit* EditRowList::lineEdit(int field) const
{
    return qobject_cast<QLineEdit*>(fields_.value(field));
}

QComboBox* EditRowList::comboBox(int field) const
{
    return qobject_cast<QComboBox*>(fields_.value(field));
}

void EditRowList::setTable(const RowTable& rows)
{
    table_ = rows;
    if (!table_.isEmpty() && table_[0].value(0).trimmed().isEmpty())
        table_.clear();
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& row : table_) {
        QStringList cells = row;
        // Only the list's cells are padded; a short row stays short in table_, so its readers use
        // value() or pad it again.
        while (cells.size() < list_->columnCount())
            cells << QString();
        items << new QTreeWidgetItem(cells);
    }
    list_->addTopLevelItems(items);
    fitColumns();
}

int EditRowList::selectedPosition() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return -1;
    return list_->indexOfTopLevelItem(selected[0]) + 1;
}

void EditRowList::selectPosition(int position)
{
    // A position outside 1 to count() finds no item and just clears the selection, so the -1 of
    // selectedPosition() can be passed back in.
    QTreeWidgetItem* item = list_->topLevelItem(position - 1);
    list_->clearSelection();
    if (!item)
        return;
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item);
}

// Compares trimmed texts and takes the first match. With no match the earlier selection stays,
// unlike selectPosition with a position out of range.
bool EditRowList::selectByText(const QString& text, int column)
{
    for (int i = 0; i < table_.size(); ++i) {
        if (table_[i].value(column).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            selectPosition(i + 1);
            return true;
        }
    }
    return false;
}

QStringList EditRowList::selectedTexts() const
{
    const int position = selectedPosition();
    if (position < 1 || position > table_.size())
        return {};
    QStringList texts = table_[position - 1];
    while (texts.size() < fields_.size())
        texts << QString();
    return texts.mid(0, fields_.size());
}

QString EditRowList::textOf(int field) const
{
    if (auto* combo = comboBox(field))
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    if (auto* edit = lineEdit(field))
        return edit->text();
    return QString();
}

QStringList EditRowList::fieldTexts() const
{
    QStringList texts;
    for (int i = 0; i < fields_.size(); ++i)
        texts << textOf(i);
    return texts;
}

// A combo box matches without regard to case; a text that is not among its choices gives index -1
// and leaves it blank. Neither branch raises fieldEdited, which follows typing or choosing by the
// user.
void EditRowList::setFieldText(int field, const QString& text)
{
    if (auto* combo = comboBox(field))
        combo->setCurrentIndex(combo->findText(text.trimmed(), Qt::MatchFixedString));
    else if (auto* edit = lineEdit(field))
        edit->setText(text.trimmed());
}

QString EditRowList::fieldText(int field) const
{
    return textOf(field);
}

void EditRowList::setFieldTexts(const QStringList& texts)
{
    for (int i = 0; i < fields_.size(); ++i)
        setFieldText(i, texts.value(i));
}

void EditRowList::clearFields()
{
    setFieldTexts({});
}

void EditRowList::fillFieldsFromSelection()
{
    setFieldTexts(selectedTexts());
}

void EditRowList::focusField(int field)
{
    if (QWidget* w = fields_.value(field))
        w->setFocus();
}

void EditRowList::setActive(bool active)
{
    QPalette p = list_->palette();
    // The active colour comes from this widget's palette, because the list's own Base may still be
    // the grey set here before.
    p.setColor(QPalette::Base, active ? palette().color(QPalette::Base) : kInactive);
    list_->setPalette(p);
}

void EditRowList::fitColumns()
{
    for (int i = 0; i < list_->columnCount(); ++i)
        list_->resizeColumnToContents(i);
    // Fitting may leave the widths as they were and raise no sectionResized, so new fields would
    // stay unplaced without this call.
    layoutEditRow();
}

void EditRowList::layoutEditRow()
{
    const int h = row_->height() / 2;
    // The x is measured in this widget but used within row_; that works because the layout has no
    // side margins and both start at the same left edge.
    const int left = list_->geometry().x() + list_->frameWidth();
    for (int i = 0; i < fields_.size(); ++i) {
        const bool hidden = list_->isColumnHidden(i) || list_->columnWidth(i) <= 0;
        const int x = left + list_->header()->sectionViewportPosition(i);
        const int w = list_->columnWidth(i);
        labels_[i]->setGeometry(x, 0, w, h);
        fields_[i]->setGeometry(x, h, w, h);
        labels_[i]->setVisible(!hidden);
        fields_[i]->setVisible(!hidden);
    }
    // The loop above restores each field to its full column width on every pass, so the cut made
    // here does not add up. A field at x 10, 120 wide and 22 high shrinks to 98, covering 10 to
    // 107, and the button takes 108 to 129.
    for (QToolButton* button : buttons_) {
        const int field = button->property("field").toInt();
        QWidget* target = fields_.value(field);
        if (!target)
            continue;
        const QRect r = target->geometry();
        const int bw = r.height();
        target->setGeometry(r.x(), r.y(), qMax(0, r.width() - bw), r.height());
        button->setGeometry(r.right() - bw + 1, r.y(), bw, r.height());
        // The field's own flag: before the row is first shown no child is
        // visible yet, and a button hidden then would stay hidden.
        button->setVisible(!target->isHidden());
    }
}

void EditRowList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutEditRow();
}

bool EditRowList::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and goes on to the field. Focus set from code counts too, so
    // focusField can also raise rowActivated.
    if (event->type() == QEvent::FocusIn && fields_.contains(static_cast<QWidget*>(watched))) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->selectAll();
        emit rowActivated();
    }
    if (event->type() == QEvent::KeyPress && fields_.contains(static_cast<QWidget*>(watched))) {
        // Enter and Right move to the next field of the row, Left to the
        // previous one, round the row; Enter is swallowed even where no field
        // can take the focus.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const int direction = enter || key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
        // Shift leaves the keys to the field, so Shift with an arrow still extends the selection
        // in a line edit.
        if (direction != 0 && !(key->modifiers() & Qt::ShiftModifier)) {
            const int from = int(fields_.indexOf(static_cast<QWidget*>(watched)));
            const int n = int(fields_.size());
            for (int step = 1; step <= n; ++step) {
                // A C++ remainder keeps the sign, hence the added n and second remainder: Left
                // from field 0 of 3 gives -1, then 2. At step n the index is back at the start,
                // which the test below rules out.
                QWidget* next = fields_[((from + direction * step) % n + n) % n];
                if (next != watched && next->isVisibleTo(this) && next->isEnabled()) {
                    next->setFocus();
                    return true;
                }
            }
            return enter;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace voran
