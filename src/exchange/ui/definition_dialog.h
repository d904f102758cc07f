#pragma once
// The window of the definition tabs, which the import definition editor
// (frmImp) and the export configuration dialog (frmExp) are the two
// directions of: the tab bar "tabImp" of the kinds above the page "pnlPage"
// with the labels "lblTask" and "lblQty", the main grid "grdImp", the label
// "lblQtyC" and the second grid "grdImpC"; the button panel "pctButtons"
// beside them (OK and Cancel at its top, "cmdExcel" and Help at its foot)
// and the status bar "sbrHelp" below. Here stand the building of those
// controls, the tabs and their captions, the scope in the title, the form's
// size, the grids' column widths, the definitions workbook and the closing;
// each direction adds its controls and its rules.

#include "exchange/definition_tabs.h"
#include "ui/editors/editor_dialog.h"

#include <QSize>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QTabBar;
class QVBoxLayout;

namespace voran {

class EditorGrid;
class EditorStatusBar;
class TabBarStrip;

class DefinitionDialog : public EditorDialog {
    Q_OBJECT
public:
    ~DefinitionDialog() override;

    Kind currentKind() const { return kind_; }

    // The events, as the controls run them.
    virtual void tabImp_Click(int tab) = 0;
    virtual void grdImp_ButtonClick(int row, int column) = 0;
    virtual void grdImpC_ButtonClick(int row, int column) = 0;

protected:
    explicit DefinitionDialog(QWidget* parent);

    virtual const DefinitionTabs& definitionTabs() const = 0;
    // The current cell of the main or the second grid changed.
    virtual void rowColChange(int row, int column) = 0;
    virtual void rowColChangeC(int row, int column) = 0;
    // A typed cell of the main or the second grid is accepted.
    virtual void commitMain(EditorGrid& grid) = 0;
    virtual void commitSecond(EditorGrid& grid) = 0;
    // What the variable of a grid's type, value or error cell holds for that
    // cell (kind None when the cell writes nothing into the task), and the
    // grid's table as the task holds it now.
    virtual DefinitionTabs::HeldCell holdCell(const EditorGrid& grid, int row, int column) const = 0;
    virtual void fillStoredTable(const EditorGrid& grid, StringTable& table) const = 0;
    // The widths of the grids' columns as shares of a grid's width.
    virtual const double* columnShares() const = 0;
    virtual int columnCount() const = 0;

    // ---- Building, in the order the controls are made (their focus order) --
    // The tab bar, the page, its labels above the main grid and that grid.
    void buildMainGrid();
    // The label and the grid of the second grid.
    void buildSecondGrid();
    // The page's layout: the labels above the main grid sharing its width
    // as given, `belowMain` (may be null) between the grids and
    // `belowSecond` (may be null) below them.
    void layOutPage(int taskStretch, int qtyStretch, QLayout* belowMain, QLayout* belowSecond);
    // The button panel and a button of it by its name; once its controls
    // are made, its layout begins with OK and Cancel and ends with cmdExcel
    // and Help.
    QWidget* newButtonPanel();
    static QPushButton* newPanelButton(QWidget* panel, const char* name);
    QVBoxLayout* startButtonPanel(QWidget* panel);
    void endButtonPanel(QVBoxLayout* layout);
    void buildStatusBar();
    // The tab bar above the page, `beside` (may be null) and the button
    // panel to the right of them, the status bar below; the controls'
    // events connected.
    void layOutForm(QWidget* buttons, QWidget* beside);

    // ---- Loading ---------------------------------------------------------------
    // The help context, and the caller's listing mode kept until closing.
    void startFill(int helpContext);
    // One tab per kind of the tabs, with its caption.
    void fillTabBar();
    // The tabs' captions and tool tips.
    void captionTabs();
    // The form's size in twips; a whole task's height is `height`, from
    // `from` rows of its lists on 225 twips more for each row beyond `zero`,
    // and no more than the main window leaves.
    void setFormSize(int width, int height);
    static int HeightForRows(int height, int rows, int from, int zero);
    // GetFormCaption, then in brackets the text and the scope.
    void setScopeTitle(int text);
    // " - " and the stream, node or exchanger of the scope after `separator`;
    // empty for the whole task.
    QString scopeSuffix(const QString& separator) const;
    // The texts of the controls both directions share.
    void describeSharedControls();
    // Makes the tab current and its kind the grids' kind (gEdit.GridKind).
    void enterTab(int tab);

    // ---- Typed cells ---------------------------------------------------------------
    // An edit of a cell lasts while it stays current. Its first key takes
    // what the cell's variable holds; a key whose text the task refused
    // (taken false) puts that back; when the edit ends, a cell left with a
    // refused text shows what the task holds.
    void holdEdit(EditorGrid& grid, int row, int column);
    void noteEdit(bool taken);
    void endEdit();

    // ---- Grids, workbook and closing ---------------------------------------------
    // The row of the main grid's table that lists the item; -1 when none.
    int rowOfItem(const StringTable& table, int item) const;
    // The type picker ("TP") over the type cell of a row: true with the
    // chosen type, in capitals, in the table.
    static bool pickType(StringTable& table, int row);
    void sizeColumns(EditorGrid* grid);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The definitions of every tab into a workbook titled `title`.
    void writeDefinitionWorkbook(const QString& title);
    void unloadEditor() override;
    QSize sizeHint() const override { return preferredSize_; }

    Kind kind_ = Kind::None;

    QTabBar* tabImp_ = nullptr;
    TabBarStrip* tabStrip_ = nullptr;
    QWidget* pnlPage_ = nullptr;
    QLabel* lblTask_ = nullptr;
    QLabel* lblQty_ = nullptr;
    QLabel* lblQtyC_ = nullptr;
    EditorGrid* grdImp_ = nullptr;
    EditorGrid* grdImpC_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    EditorStatusBar* sbrHelp_ = nullptr;
    // The type, value or error cell under edit (no grid: none), what its
    // variable held before the edit and whether the task refused the cell's
    // last text: an edit that ends so leaves the task as it was and shows
    // its value again. A refill of the grid's table forgets the edit.
    EditorGrid* editGrid_ = nullptr;
    int editRow_ = -1;
    int editColumn_ = -1;
    bool editRefused_ = false;
    DefinitionTabs::HeldCell held_;

private:
    int keptMode_ = 0;
    QSize preferredSize_;
};

}  // namespace voran
