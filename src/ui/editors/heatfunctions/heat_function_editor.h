#pragma once
// The heat function editor frmFunc: the task's user heat functions in the
// list grid grdFunc (name, description, form chosen through the picker) and
// the coefficients of the current function in grdFunc2 (caption, constant,
// auxiliary variable), with the enthalpy at 0 C of form 1 in the heat row
// below. cmdCalc evaluates the current function at the measured value of a
// temperature variable. Every edit goes into gTask at once; OK checks the
// names and coefficients and tidies the unused ones; every other way out
// puts the saved copy back.

#include "editing/editing.h"
#include "ui/editors/components/two_grid_editor.h"
#include "ui/editors/components/value_variable_row.h"

class QLabel;

namespace voran {

class frmFunc : public TwoGridEditor {
    Q_OBJECT
public:
    explicit frmFunc(QWidget* parent = nullptr);

    EditorGrid* grdFunc() const { return listGrid(); }
    EditorGrid* grdFunc2() const { return detailsGrid(); }
    const StringTable& functionTable() const { return functions_; }
    const StringTable& detailsTable() const { return details_; }
    int currentFunction() const { return current_; }

    void cmdAdd_Click() override;
    void cmdDelete_Click() override;
    void cmdInfo_Click() override;
    // The test evaluation.
    void cmdCalc_Click();
    void grdFunc_ButtonClick(int row, int column);
    void grdFunc2_ButtonClick(int row, int column);
    // Command1B(9): the variable of the enthalpy at 0 C.
    void cmdHeatVariable_Click();

protected:
    GridKind itemKind() const override { return GridKind::Functions; }
    int findItemIndex(const QString& name) const override;
    StringTable& listTable() override { return functions_; }
    void selectItem(int row) override;
    void activateEditor() override;
    QList<ExcelSheet> printSheets() override;
    void listCellCommitted(int row, int column) override;
    bool beepsOnLockedDetailsKeys() const override { return true; }
    void fillEditor() override;
    void describeForm() override;
    bool checkEntries() override;
    void acceptEntries() override;
    QString questionTitle() const override { return titleText() + QLatin1Char(':'); }
    QSize sizeHint() const override;

private:
    void fillFunctionList();
    void fillDetails(int function, const QString& name);
    void describeDetailsGrid();
    void commitCoefficient(EditorGrid& grid);
    void heatEdited(const QString& text);
    // Shows the function's row and its coefficients after a refused OK.
    void showRefusedFunction(int row);
    // Shows the fault of a check of OK and moves to what it points at; false.
    bool showFault(const HeatFunctionFault& fault);
    QString functionTitle(const QString& name) const;

    StringTable functions_;
    StringTable details_;
    int current_ = 0;
    QString currentName_;
    // The temperature variable of the last test evaluation.
    QString testTemperature_;
    QPushButton* cmdCalc_;
    QLabel* lblTitle2_;
    QLabel* lblTitle3_;
    QLabel* lblTitle4_;
    ValueVariableRow heat_;
};

// Shows frmFunc (the opener of the form "frmFunc").
void ShowHeatFunctionEditor();

}  // namespace voran
