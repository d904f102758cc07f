#pragma once
// The stream editor frmStrm: name, description, type, value, tolerance and
// pre-processing function of a stream's flow; its sort (material, energy,
// hydraulic, stock) and the layout of each sort; the bases of flow and
// concentrations; the composition, its own or its master's, with the offer
// of a mixture from the chemical database; the pipe and pump data of a
// hydraulic stream with the pump head computed as the user types; model,
// density, viscosity, water and steam; a comment on the current period.
// Opened by EditStream (gEdit: Index, Mode, CaptionPrefix, Status,
// Measurement, Tolerance, FromNode, ToNode); it follows the editor life cycle
// of EditorDialog. The flow value and the pump data go into the task while
// typing; the saved copy undoes them on every way out but OK.

#include "ui/editors/editor_dialog.h"
#include "ui/equations/selection/pick_codes.h"
#include "editing/editing.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace voran {

class EditorGrid;

class frmStrm : public EditorDialog {
    Q_OBJECT
public:
    explicit frmStrm(QWidget* parent = nullptr);

    EditorGrid* rateGrid() const { return grdRate_; }
    EditorGrid* concGrid() const { return grdConc_; }
    EditorGrid* pipeGrid() const { return grdPipe_; }
    EditorGrid* pumpGrid() const { return grdPump_; }
    const StringTable& rateRow() const { return rate_; }
    const StringTable& concRows() const { return conc_; }
    const StringTable& pipeRow() const { return pipe_; }
    const StringTable& pumpRow() const { return pump_; }
    // The sort shown and the input of the layout table for it.
    int sortShown() const;
    StreamFormInput layoutInput() const;

    // Cancel, Esc and the close box; in view-only mode nothing is asked.
    void reject() override;

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool takesEntriesOnClose() const override { return true; }
    void takeEntries() override;
    bool marksTaskOnAccept() const override { return true; }
    QString questionTitle() const override { return streamTitle(); }
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the controls hold, read in one go.
    StreamEntries readEntries() const;
    // The checks of OK: the first failure shows its message, focuses the
    // control or cell and returns false.
    bool isStrmOK();
    // The flow row checked as a stream variable.
    bool isFlowRowOK();
    // Shows the fault of a check and focuses its control; false.
    bool showFault(const StreamFault& fault);
    // The property model tried with the form's entries on a converted copy.
    bool isModelOK();
    // Writes the form into gTask; running it again changes nothing more.
    void acceptStrm();
    // "Stream: <name>", the title of the checks' messages and the closing question.
    QString streamTitle() const;
    // Changes of sort and master (the task changes only when written back).
    bool sortAllowed(int sort);
    void sortChosen();
    void dependChanged(bool checked);
    void pickMaster();
    // Pickers and the way Enter goes from grid to grid.
    bool pickItem(PickCode kind, const QString& current, int itemIndex = 0);
    void pickGridItem(EditorGrid* grid, StringTable& rows, int row, int column);
    void connectPickers();
    void focusNextGrid(EditorGrid* from);
    bool leavesGridOnEnter(EditorGrid* grid, QKeyEvent* event);
    void buildControls();
    void fillLists();
    void fillModel();
    void layOutGrids();
    void setStream();
    void applySortLayout(int sort);
    void applyModeLocks();
    void setWaterItems();
    QString waterCaption();
    void setStreamDepend();
    void applyMixture();
    void sizeConcGrid();
    void writeFlowUnit();
    void writePumpHead();
    void flowBasisChanged();
    void concBasisChanged();
    void mixtureChosen();
    bool checkCurComps(QString& message);
    void rateCommitted(EditorGrid& grid);
    void concCommitted(EditorGrid& grid);
    void pipeCommitted(EditorGrid& grid);
    void pumpCommitted(EditorGrid& grid);
    bool pipeKey(QKeyEvent* event);
    void focusRateGrid();
    void pickPipeVariable(int row, int column);
    void openDefinitions(QPushButton* button, const QString& form);
    int selectedCode(const QComboBox* list) const;
    QString messageTitle() const;

    StringTable rate_;
    StringTable conc_;
    StringTable pipe_;
    StringTable pump_;
    int masterChosen_ = 0;
    int masterAtOpening_ = 0;
    bool dependentNow_ = false;
    bool dependentAtOpening_ = false;
    int previousSortIndex_ = -1;
    bool mixturesRefused_ = false;
    bool componentsInDatabase_ = false;
    QString titleTag_;

    QLabel* lblStrmName_;
    QLabel* lblStrmName1_;
    QLabel* lblFromNode_;
    QLabel* lblFromNode1_;
    QLabel* lblIntoNode_;
    QLabel* lblIntoNode1_;
    QGroupBox* fraSort_;
    QComboBox* cboStrmType_;
    QCheckBox* chkDepend_;
    QLabel* lblMaster_;
    QPushButton* cmdMaster_;
    QLabel* lblMixture_;
    QComboBox* cboMixture_;
    QLabel* lblMVAL_;
    QComboBox* cboMBase_;
    QLabel* lblMVAL1_;
    QLabel* lblMCalc1_;
    QLabel* lblMCalc2_;
    QLabel* lblMCalc3_;
    QLabel* lblPostproc_;
    EditorGrid* grdRate_;
    QLabel* lblCVAL_;
    QComboBox* cboCBase_;
    QLabel* lblCVAL1_;
    QLabel* lblCSum1_;
    QLabel* lblCSum2_;
    EditorGrid* grdConc_;
    QLabel* lblPipe_;
    QCheckBox* chkReduct_;
    EditorGrid* grdPipe_;
    QLabel* lblPump_;
    QLabel* lblPump1_;
    QLabel* lblPump2_;
    QLabel* lblPump3_;
    EditorGrid* grdPump_;
    QCheckBox* chkWater_;
    QCheckBox* chkSteam_;
    QLabel* lblWater_;
    QLineEdit* txtWater_;
    QPushButton* cmdWater_;
    QCheckBox* chkDiam_;
    QLabel* lblDiam_;
    QLineEdit* txtDiam_;
    QGroupBox* fraModel_;
    QCheckBox* chkModel_;
    QList<QLabel*> lblModel_;
    QList<QLineEdit*> txtModel_;
    QList<QPushButton*> cmdModel_;
    QGroupBox* fraDens_;
    QCheckBox* chkDens_;
    QList<QRadioButton*> optDens_;
    QList<QLineEdit*> txtDens_;
    QList<QPushButton*> cmdDens_;
    QGroupBox* fraVisc_;
    QCheckBox* chkVisc_;
    QList<QRadioButton*> optVisc_;
    QList<QLineEdit*> txtVisc_;
    QList<QPushButton*> cmdVisc_;
    QCheckBox* chkComment_;
    QLineEdit* txtComment_;
    QPushButton* cmdInfo_;
    QPushButton* cmdExports_;
    QPushButton* cmdImports_;
};

// Opens the editor for gEdit (the opener of the form "frmStrm").
void ShowStreamEditor();

}  // namespace voran
