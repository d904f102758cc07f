#pragma once
// The component editor frmComp: the task's components in the list grid
// grdComp (name, description, database name), the composition of the current
// component's database entry in grdComp2 (member, fraction, auxiliary
// variable) and below it the entry's lower and higher heating value and heat
// of formation. A component is bound to an entry through the picker of the
// database-name column; each member of a bound entry, and the component's
// heating value, can be given an auxiliary variable. Renaming, binding,
// variables, Add and Delete change gTask at once; OK checks the names and the
// bindings and takes the list; every other way out puts the saved copy back.

#include "ui/editors/components/two_grid_editor.h"

class QLabel;

namespace voran {

class frmComp : public TwoGridEditor {
    Q_OBJECT
public:
    explicit frmComp(QWidget* parent = nullptr);

    EditorGrid* grdComp() const { return listGrid(); }
    EditorGrid* grdComp2() const { return detailsGrid(); }
    const StringTable& componentTable() const { return components_; }
    const StringTable& compositionTable() const { return composition_; }
    int currentComponent() const { return current_; }
    QString typeCode() const { return typeCode_; }

    void cmdAdd_Click() override;
    void cmdDelete_Click() override;
    void cmdInfo_Click() override;
    void grdComp_ButtonClick(int row, int column);
    void grdComp2_ButtonClick(int row, int column);
    // The heating-value buttons cmdCHeatLow (higher false) and cmdCHeatHigh.
    void cmdCHeat_Click(bool higher);

protected:
    GridKind itemKind() const override { return GridKind::Components; }
    int findItemIndex(const QString& name) const override;
    StringTable& listTable() override { return components_; }
    void selectItem(int row) override;
    void enableOption(int page) override;
    void activateEditor() override;
    bool runsOkAtOnce() const override;
    QList<ExcelSheet> printSheets() override;
    void fillEditor() override;
    void describeForm() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool takesEntriesOnClose() const override { return true; }
    void takeEntries() override;
    QString questionTitle() const override { return titleText() + QLatin1Char(':'); }
    QSize sizeHint() const override;

private:
    void fillComponentList();
    void fillComposition(int component, const QString& databaseName);
    void describeCompositionGrid();
    void updateHeatButtons();

    StringTable components_;
    StringTable composition_;
    int current_ = 0;
    QString currentName_;
    QString typeCode_;
    QLabel* lblTitle2_;
    QLabel* lblLHV_;
    QLabel* lblCHeatLow_;
    QLabel* lblCHeatLowAux_;
    QLabel* lblLowAux_;
    QPushButton* cmdCHeatLow_;
    QLabel* lblHHV_;
    QLabel* lblCHeatHigh_;
    QLabel* lblCHeatHighAux_;
    QLabel* lblHighAux_;
    QPushButton* cmdCHeatHigh_;
    QLabel* lblFH_;
    QLabel* lblFHeat_;
};

// Shows frmComp (the opener of the form "frmComp").
void ShowComponentEditor();

}  // namespace voran
