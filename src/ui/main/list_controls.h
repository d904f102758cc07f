#pragma once
// List and combo boxes and option-button groups of the windows, adapted to
// the widget-free list and option logic of the core (core/util/list_helpers.h),
// so that every fill, search and selection helper works on a real control.

#include "core/messages/messages.h"
#include "core/util/util.h"

#include <QList>

class QAbstractButton;
class QComboBox;
class QListWidget;
class QTreeWidget;

namespace voran {

// A list box. Item data is kept in Qt::UserRole; the multi-select style
// follows the selection mode (multi 1, extended or contiguous 2, else 0).
class ListWidgetControl : public ListControl {
public:
    explicit ListWidgetControl(QListWidget* list) : list_(list) {}
    int count() const override;
    QString itemText(int index) const override;
    qint32 itemData(int index) const override;
    void setItemData(int index, qint32 data) override;
    int addItem(const QString& text) override;
    void clear() override;
    int currentIndex() const override;
    bool isSelected(int index) const override;
    int multiSelectStyle() const override;

private:
    QListWidget* list_;
};

// A combo box: its current entry is its only selected one.
class ComboBoxControl : public ListControl {
public:
    explicit ComboBoxControl(QComboBox* combo) : combo_(combo) {}
    int count() const override;
    QString itemText(int index) const override;
    qint32 itemData(int index) const override;
    void setItemData(int index, qint32 data) override;
    int addItem(const QString& text) override;
    void clear() override;
    int currentIndex() const override;
    bool isSelected(int index) const override;
    int multiSelectStyle() const override { return 0; }

private:
    QComboBox* combo_;
};

// Twips of the window layouts at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// The width (twips) of a report list of the given width that holds `items`
// items: 270 more, room for the vertical scroll bar, when at least as many
// items as fit in its height (height / item height, rounded).
int ReportViewWidth(int width, int items, int heightTwips, int itemHeightTwips);

// A list view in report style on a tree widget without branches: columns
// and widths in twips; a width of 0 hides its column; the width of the view
// is fixed at the width it is given.
class TreeReportListView : public ReportListView {
public:
    explicit TreeReportListView(QTreeWidget* tree) : tree_(tree) {}
    void clear() override;
    void setHeadersVisible(bool visible) override;
    void addColumn(const QString& caption) override;
    void addRow(const QStringList& cells) override;
    int columnWidth(int column) const override;
    void setColumnWidth(int column, int twips) override;
    void setReportView() override;
    void setWidth(int twips) override;
    void setFullRowSelect() override;
    // The width last given, in twips (0 before).
    int width() const { return width_; }

private:
    QTreeWidget* tree_;
    int width_ = 0;
};

// The state of a group of option buttons, and writing a selection back.
QList<OptionButton> ReadOptionButtons(const QList<QAbstractButton*>& buttons);
void WriteOptionButtons(const QList<QAbstractButton*>& buttons, const QList<OptionButton>& state);

// The first checked button of the group, -1 when none is.
int GetSelectedOptionIndex(const QList<QAbstractButton*>& buttons);
// When the checked button is disabled, checks the one before it (the last
// after the first) until an enabled one is checked or the round is complete.
void SelectEnabledOption(const QList<QAbstractButton*>& buttons);

}  // namespace voran
