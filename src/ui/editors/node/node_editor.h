#pragma once
// The node editor frmNode: identifier, full name and balancing of one node,
// whether it is a hydraulic node (elevation and pressure variable), a heat
// node (method and T, P, X variables of each of its material streams, chosen
// through the item picker) and a reaction node (its own reactions, or an
// element balance, and reaction heats from the database), and its flowsheet
// symbol. Opened by EditNode (gEdit: Kind 2, Index, CaptionPrefix, Mode); it
// follows the editor life cycle of EditorDialog. Mode 2 edits, 6 only shows,
// 7 is the variant view; any other mode shows the parameters disabled while
// OK still writes them.

#include "ui/editors/editor_dialog.h"
#include "editing/editing.h"
#include "ui/editors/node/node_tables.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace voran {

class EditorGrid;

class frmNode : public EditorDialog {
    Q_OBJECT
public:
    explicit frmNode(QWidget* parent = nullptr);

    EditorGrid* streamGrid() const { return grdNStrm_; }
    EditorGrid* reactionGrid() const { return grdNReac_; }
    // The entries as the controls hold them.
    NodeEntries entries() const;
    // The options the task offers for reaction nodes, as found at load.
    const ReactionNodeOptions& options() const { return options_; }
    // Writes the stream table, or the reaction table with descriptions, into
    // a workbook in the folder (the print folder when empty).
    QString exportStreams(const QString& folder = QString());
    QString exportReactions(const QString& folder = QString());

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
    void buildControls();
    void connectControls();
    void fillSymbol();
    void fillStreamGrid();
    void fillReactionGrid();
    void refreshReactionGrid(int row);
    void setStreamGridEditable();
    void setReactionGridEditable(bool on);
    void setHydraulicItems(bool on);
    void reactionNodeSettings();
    void hydraulicClicked();
    void heatNodeClicked();
    void reactionNodeClicked();
    void elementsClicked();
    void reactionHeatClicked();
    void addReaction();
    void deleteReaction();
    void pickStreamParameter(int row, int column);
    void pickPressure();
    void pickSymbol();
    void openNested(QPushButton* button, const QString& form, bool definitions);
    void showVariableInfo();
    bool streamGridKey(QKeyEvent* event);
    bool fieldEnter(QObject* watched);
    void fitStreamColumns();
    bool reactionsReferenced() const;
    QString messageTitle() const;
    // Shows the fault of a check and focuses its control; false.
    bool showFault(const NodeFault& fault);
    int node() const;

    ReactionNodeOptions options_;
    StringTable streams_;
    StringTable reactions_;
    int reactor_ = 0;
    int symbol_ = 0;
    QLabel* lblNodeName_;
    QLabel* lblNodeName1_;
    QLabel* lblNodeID_;
    QLabel* lblNodeDesc_;
    QLineEdit* txtNodeID_;
    QLineEdit* txtNodeDesc_;
    QGroupBox* fraNodeSort_;
    QCheckBox* chkBalanceNode_;
    QCheckBox* chkHydraulicNode_;
    QCheckBox* chkHNode_;
    QCheckBox* chkRNode_;
    QCheckBox* chkElements_;
    QCheckBox* chkRHeat_;
    QLabel* lblAboveSea_;
    QLineEdit* txtAboveSea_;
    QLabel* lblPresName_;
    QLineEdit* txtPresName_;
    QPushButton* cmdPresName_;
    QLabel* lblPictName_;
    QLineEdit* txtPictName_;
    QPushButton* cmdPictName_;
    QLabel* lblStrm_;
    QLabel* lblReac_;
    EditorGrid* grdNStrm_;
    EditorGrid* grdNReac_;
    QPushButton* cmdExcelS_;
    QPushButton* cmdInfoS_;
    QPushButton* cmdAddR_;
    QPushButton* cmdDeleteR_;
    QPushButton* cmdExcelR_;
    QPushButton* cmdBalance_;
    QPushButton* cmdImports_;
    QPushButton* cmdExports_;
    QPushButton* cmdInfo_;
};

// Opens the editor for gEdit (the opener of the form "frmNode").
void ShowNodeEditor();

}  // namespace voran
