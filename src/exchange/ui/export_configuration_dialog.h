#pragma once
// The export configuration dialog frmExp: one tab per variable kind of the
// task, stream, node or exchanger (gEdit.Kind 0 to 3, gEdit.Index the item,
// gEdit.GridKind the tab to show); the main grid lists the variables of the
// tab's kind with their type, value, error and export tag, the second grid
// the concentrations of the current stream or the reaction extents of the
// current reaction node. Every accepted key in a grid writes through to
// gTask; the exclusion boxes and the export basis of concentrations reach
// the task at OK. OK checks every tab; closing without OK asks when the task
// changed and puts the whole task back. Its logic is ExportConfiguration.

#include "core/task/string_table.h"
#include "exchange/export_configuration.h"
#include "ui/editors/editor_dialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabBar;

namespace voran {

class EditorGrid;
class EditorStatusBar;
class TabBarStrip;

class frmExp : public EditorDialog {
    Q_OBJECT
public:
    explicit frmExp(QWidget* parent = nullptr);
    ~frmExp() override;

    const ExportConfiguration& configuration() const { return config_; }
    QString currentKind() const { return kind_; }
    int currentItem() const { return currentItem_; }
    const StringTable& mainTable() const { return main_; }
    const StringTable& secondTable() const { return second_; }

    // The events, as the controls run them.
    void tabImp_Click(int tab);
    void chkExclVariable_Click(int box);
    void chkExclVariableC_Click();
    void chkExclValue_Click(int box);
    void cmdExcel_Click();
    void grdImp_ButtonClick(int row, int column);
    void grdImpC_ButtonClick(int row, int column);

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    QString questionTitle() const override;
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return preferredSize_; }

private:
    void buildForm();
    void addTabCaptions();
    void setUpGrids();
    void setColumnCaptions();
    void fillSecondGrid();
    void updateVarCheckboxes();
    void setCBase();
    void setButtons();
    void setButtonsC();
    void showVariable(bool second);
    QString targetCaption() const;
    void showSecondCaption();
    void mainRowColChange(int row, int column);
    void secondRowColChange(int row, int column);
    void commitMain(EditorGrid& grid);
    void commitSecond(EditorGrid& grid);
    bool tagKey(EditorGrid& grid, QKeyEvent* event);
    bool acceptTagText(EditorGrid& grid, StringTable& table);
    bool pickUnit(const QString& kind, int item, QString& unit);
    bool pickStreamUnit(int stream, QString& unit);
    bool pickAuxiliaryUnit(QString& unit);
    int rowOfItem(int item) const;
    void setCheck(QCheckBox* box, bool on);
    void sizeColumns(EditorGrid* grid);

    ExportConfiguration config_;
    QString kind_;
    StringTable main_;
    StringTable second_;
    int currentItem_ = 0;
    int previousItem_ = 0;
    int subItem_ = 0;
    bool secondVisible_ = false;
    bool lastGridMain_ = false;
    int keptMode_ = 0;
    QSize preferredSize_;

    QTabBar* tabImp_ = nullptr;
    TabBarStrip* tabStrip_ = nullptr;
    QWidget* pnlPage_ = nullptr;
    EditorGrid* grdImp_ = nullptr;
    EditorGrid* grdImpC_ = nullptr;
    QLabel* lblTask_ = nullptr;
    QLabel* lblQty_ = nullptr;
    QLabel* lblQtyC_ = nullptr;
    QLabel* lblMeasure_ = nullptr;
    QLabel* lblExclude_ = nullptr;
    QLabel* lblCBase_ = nullptr;
    QComboBox* cboCBase_ = nullptr;
    std::array<QCheckBox*, 3> chkExclVariable_ {};
    QCheckBox* chkExclVariableC_ = nullptr;
    std::array<QCheckBox*, 4> chkExclValue_ {};
    QGroupBox* fraExclVals_ = nullptr;
    QGroupBox* fraExclTags_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    EditorStatusBar* sbrHelp_ = nullptr;
};

// Opens the dialog for the request in gEdit (the form "frmExp"); a task with
// at most one variable gets language text 893 instead.
void ShowExportConfiguration();
// Registers the forms of the data exchange (frmExp, frmMan, frmImp3) with
// the program's modal forms.
void registerExchangeForms();

}  // namespace voran
