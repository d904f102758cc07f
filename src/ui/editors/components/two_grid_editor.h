#pragma once
// The two-grid list editor: the window pattern of the component, reaction
// and heat function editors. The task's items of one kind are listed in the
// grid of the left pane (Picture1(0)) with the buttons Add, Delete and Info
// beside it; the details of the current item fill the grid of the right pane
// (Picture1(1)) and the editor's own controls below it. A column of OK,
// Cancel, Find, Print and Help stands at the right edge, a status bar at the
// bottom.
//
// The current page (0 the list, 1 the details) is held by two hidden option
// buttons; a click into a grid or a pane selects its page, greys the other
// grid and enables Find on the list page only. Enter in the last cell of the
// list adds an item and beeps; in the last cell of the details it only
// beeps. Find asks the item picker for an item of the editor's kind and
// shows its row; Print writes the editor's sheets to the print workbook.
//
// The editors fill in their own steps through the virtual functions below;
// the life cycle (saved copy, OK, closing question) is EditorDialog's.

#include "core/xlsx/xlsx.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

#include <array>

class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace voran {

class EditorStatusBar;

class TwoGridEditor : public EditorDialog {
    Q_OBJECT
public:
    explicit TwoGridEditor(QWidget* parent = nullptr);

    EditorGrid* listGrid() const { return grids_[0]; }
    EditorGrid* detailsGrid() const { return grids_[1]; }
    QWidget* pane(int page) const { return panes_[page]; }
    QLabel* titleLabel(int index) const;
    int currentPage() const { return page_; }
    // Option1(page) selected: the page's grid white, the other grey, then SetButtons.
    void selectPage(int page);

    // The buttons, as their Click runs them.
    virtual void cmdAdd_Click() = 0;
    virtual void cmdDelete_Click() = 0;
    virtual void cmdInfo_Click() = 0;
    void cmdFind_Click();
    void cmdExcel_Click();

protected:
    // The item kind of the list (components, reactions, functions); its
    // code is Find's picker kind.
    virtual GridKind itemKind() const = 0;
    // The index in the task of the item of that name, 0 when none.
    virtual int findItemIndex(const QString& name) const = 0;
    // The tables shown by the two grids.
    virtual StringTable& listTable() = 0;
    // The list grid's current row changed: select that item, fill the details.
    virtual void selectItem(int row) = 0;
    // What the editor enables on a page change.
    virtual void enableOption(int /*page*/) {}
    // The editor's own step of the first activation (before the list page is selected).
    virtual void activateEditor() {}
    // True when OK runs at once after the first activation.
    virtual bool runsOkAtOnce() const { return false; }
    // The sheets of the Print command; none beeps.
    virtual QList<ExcelSheet> printSheets() = 0;
    // True when a character typed into a locked cell of the details grid
    // beeps (editors whose details take keys in one column only).
    virtual bool beepsOnLockedDetailsKeys() const { return false; }
    // A cell of the list grid was typed into (after its commit).
    virtual void listCellCommitted(int /*row*/, int /*column*/) {}
    // Add's common steps: refused (-1) when one more item exceeds the limit;
    // otherwise the task's list grows by one item with a free numbered name,
    // written into column 0 of a new last row of the list (the row of the
    // empty table takes the first item). Returns the row.
    int appendListItem(int columns);
    // Shows the cell as the current one, its item selected, the list
    // focused; the grid is refreshed first and gGridChanged set.
    void showListRow(int row, int column);
    // Delete's common steps after the where-used check: the item of the
    // current row leaves the task and the list, the row that takes its place
    // is shown. Returns the deleted item's index, 0 when nothing was deleted.
    int deleteListItem();
    // Where the editor adds its own controls below the details grid.
    QVBoxLayout* detailsLayout() const { return detailsLayout_; }
    // Pane widths as shares of the width left of the button column.
    void setPaneShares(int listShare, int detailsShare);
    // Column widths of a grid from fractions of its width.
    void setColumnFractions(int grid, const QList<double>& fractions);

    void firstActivation() override;
    void describeForm() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdInfo_;
    QPushButton* cmdFind_;
    QPushButton* cmdExcel_;
    EditorStatusBar* sbrHelp_;

private:
    void setButtons();
    void resizeColumns();
    bool gridKey(int grid, QKeyEvent* event);
    void commitListCell(EditorGrid& grid);

    std::array<EditorGrid*, 2> grids_;
    std::array<QWidget*, 2> panes_;
    std::array<QRadioButton*, 2> options_;
    std::array<QList<double>, 2> fractions_;
    QList<QLabel*> titles_;
    QVBoxLayout* detailsLayout_;
    int page_ = 0;
};

}  // namespace voran
