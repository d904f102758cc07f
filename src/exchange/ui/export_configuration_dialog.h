#pragma once
// The export configuration dialog frmExp: one tab per variable kind of the
// task, stream, node or exchanger (gEdit.Kind 0 to 3, gEdit.Index the item,
// gEdit.GridKind the tab to show); the main grid lists the variables of the
// tab's kind with their type, value, error and export tag, the second grid
// the concentrations of the current stream or the reaction extents of the
// current reaction node. Every accepted key in a grid writes through to
// gTask (a key whose text the task refuses puts back what the cell's
// variable held before the edit); the exclusion boxes and the export basis
// of concentrations reach the task at OK. OK checks every tab; closing
// without OK asks when the task changed and puts the whole task back. Its
// logic is ExportConfiguration; it is the export direction of the
// definition window.

#include "core/task/task.h"
#include "exchange/export_configuration.h"
#include "exchange/ui/definition_dialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace voran {

class frmExp : public DefinitionDialog {
    Q_OBJECT
public:
    explicit frmExp(QWidget* parent = nullptr);

    const ExportConfiguration& configuration() const { return config_; }
    int currentItem() const { return currentItem_; }
    const StringTable& mainTable() const { return main_; }
    const StringTable& secondTable() const { return second_; }

    // The events, as the controls run them.
    void tabImp_Click(int tab) override;
    void chkExclVariable_Click(int box);
    void chkExclVariableC_Click();
    void chkExclValue_Click(int box);
    void cmdExcel_Click();
    void grdImp_ButtonClick(int row, int column) override;
    void grdImpC_ButtonClick(int row, int column) override;

protected:
    const DefinitionTabs& definitionTabs() const override { return config_; }
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    QString questionTitle() const override;
    void rowColChange(int row, int column) override;
    void rowColChangeC(int row, int column) override;
    void commitMain(EditorGrid& grid) override;
    void commitSecond(EditorGrid& grid) override;
    DefinitionTabs::HeldCell holdCell(const EditorGrid& grid, int row, int column) const override;
    void fillStoredTable(const EditorGrid& grid, StringTable& table) const override;
    const double* columnShares() const override;
    int columnCount() const override;

private:
    void buildForm();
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
    bool tagKey(EditorGrid& grid, QKeyEvent* event);
    bool acceptTagText(EditorGrid& grid, StringTable& table);
    void setCheck(QCheckBox* box, bool on);

    ExportConfiguration config_;
    StringTable main_;
    StringTable second_;
    int currentItem_ = 0;
    int previousItem_ = 0;
    int subItem_ = 0;
    bool secondVisible_ = false;
    bool lastGridMain_ = false;

    QLabel* lblMeasure_ = nullptr;
    QLabel* lblExclude_ = nullptr;
    QLabel* lblCBase_ = nullptr;
    QComboBox* cboCBase_ = nullptr;
    std::array<QCheckBox*, 3> chkExclVariable_ {};
    QCheckBox* chkExclVariableC_ = nullptr;
    std::array<QCheckBox*, 4> chkExclValue_ {};
    QGroupBox* fraExclVals_ = nullptr;
    QGroupBox* fraExclTags_ = nullptr;
};

// Opens the dialog for the request in gEdit (the form "frmExp"); a task with
// at most one variable gets language text 893 instead.
void ShowExportConfiguration();
// Registers the forms of the data exchange (frmExp, frmMan, frmImp3) with
// the program's modal forms.
void registerExchangeForms();

}  // namespace voran
