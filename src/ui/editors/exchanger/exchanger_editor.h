#pragma once
// The heat exchanger editor frmExch: identifier, description, area, pass
// arrangement and balancing of one exchanger, its hot and cold stream and,
// for the inlet and outlet of each side, the enthalpy function and the T, P
// and X variables, chosen through the item picker (the two grids take no
// typing). Opened by EditExchanger in the exchangers mode of the flowsheet
// (gEdit: Kind 3, Index, CaptionPrefix); it follows the editor life cycle of
// EditorDialog. From it the balance view and the exchanger's import and
// export definitions open with the current entries, and the terminal table
// can be written to a workbook.

#include "ui/editors/editor_dialog.h"
#include "editing/editing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace voran {

class EditorGrid;

class frmExch : public EditorDialog {
    Q_OBJECT
public:
    explicit frmExch(QWidget* parent = nullptr);

    EditorGrid* hotGrid() const { return grdExcH_; }
    EditorGrid* coldGrid() const { return grdExcC_; }
    // The entries as the controls hold them.
    ExchangerEntries entries() const;
    // Writes the terminal table into a workbook in the folder (the print
    // folder when empty); the file's path, or empty after a shown error.
    QString exportTable(const QString& folder = QString());

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool takesEntriesOnClose() const override { return true; }
    void takeEntries() override;
    bool marksTaskOnAccept() const override { return true; }
    QString questionTitle() const override;
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitGridColumns();
    void buildControls();
    void layOutGrid(EditorGrid* grid, StringTable* table);
    bool gridKey(EditorGrid* grid, QKeyEvent* event);
    void pickTerminal(EditorGrid* grid);
    void pickStream(QLabel* name);
    void openNested(QPushButton* button, const QString& form, bool definitions);
    // Shows the fault of a check and focuses its control or cell; false.
    bool showFault(const ExchangerFault& fault);
    QString messageTitle() const;

    StringTable hot_;
    StringTable cold_;
    QLabel* lblExchName_;
    QLabel* lblExchName1_;
    QLabel* lblExch_;
    QLabel* lblExchID_;
    QLabel* lblExchDesc_;
    QLabel* lblArea_;
    QLabel* lblPasses_;
    QLabel* lblHotStrm_;
    QLabel* lblHotStrm2_;
    QLabel* lblColdStrm_;
    QLabel* lblColdStrm2_;
    QLineEdit* txtExchID_;
    QLineEdit* txtExchDesc_;
    QLineEdit* txtArea_;
    QLineEdit* txtPasses_;
    QComboBox* cboPasses_;
    QCheckBox* chkBalanceExch_;
    QPushButton* cmdExcelE_;
    QPushButton* cmdHotStrm_;
    QPushButton* cmdColdStrm_;
    QPushButton* cmdBalance_;
    QPushButton* cmdImports_;
    QPushButton* cmdExports_;
    EditorGrid* grdExcH_;
    EditorGrid* grdExcC_;
};

// Opens the editor for gEdit (the opener of the form "frmExch").
void ShowExchangerEditor();

}  // namespace voran
