#pragma once
// The reaction editor frmReac: the task's reactions in the list grid grdReac
// (name, description) and the stoichiometric coefficients of the current
// reaction in grdReac2 (component, coefficient, auxiliary variable), with its
// reaction heat and the heat's variable below. On a mass balance with every
// component bound to the components database, cmdCalc converts the current
// reaction's coefficients from amounts (kmol) into masses (kg) and cmdUndo
// converts them back. Every edit goes into gTask at once; OK checks the
// names and each reaction's mass balance; every other way out puts the saved
// copy back.

#include "ui/editors/components/two_grid_editor.h"
#include "ui/editors/components/value_variable_row.h"

#include <QList>

class QLabel;

namespace voran {

class frmReac : public TwoGridEditor {
    Q_OBJECT
public:
    explicit frmReac(QWidget* parent = nullptr);

    EditorGrid* grdReac() const { return listGrid(); }
    EditorGrid* grdReac2() const { return detailsGrid(); }
    const StringTable& reactionTable() const { return reactions_; }
    const StringTable& coefficientTable() const { return coefficients_; }
    int currentReaction() const { return current_; }
    bool conversionAvailable() const { return conversion_; }

    void cmdAdd_Click() override;
    void cmdDelete_Click() override;
    void cmdInfo_Click() override;
    // cmdCalc (toMass) and cmdUndo.
    void cmdConvert_Click(bool toMass);
    void grdReac2_ButtonClick(int row, int column);
    // Command1B(9): the variable of the reaction heat.
    void cmdHeatVariable_Click();

protected:
    GridKind itemKind() const override { return GridKind::Reactions; }
    int findItemIndex(const QString& name) const override;
    StringTable& listTable() override { return reactions_; }
    void selectItem(int row) override;
    void activateEditor() override;
    bool runsOkAtOnce() const override;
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
    void fillReactionList();
    void fillCoefficients(int reaction, const QString& name);
    void describeCoefficientGrid();
    void commitCoefficient(EditorGrid& grid);
    void heatEdited(const QString& text);
    void followConversionFlag();

    StringTable reactions_;
    StringTable coefficients_;
    int current_ = 0;
    QString currentName_;
    bool conversion_ = false;
    // -1 while a reaction's coefficients are converted into masses by this editor.
    QList<int> converted_;
    QLabel* lblTitle2_;
    QLabel* lblTitle3_;
    QLabel* lblTitle4_;
    ValueVariableRow heat_;
    QPushButton* cmdCalc_;
    QPushButton* cmdUndo_;
};

// Shows frmReac (the opener of the form "frmReac").
void ShowReactionEditor();

}  // namespace voran
