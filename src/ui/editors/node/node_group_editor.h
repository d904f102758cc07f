#pragma once
// The heat and reaction node editor frmNode2: all heat nodes of the task with
// the method and T, P, X variables of each stream of the selected one
// (gEdit.Kind 0, grid kind HNODE), or all reaction nodes with the reactions
// and the two flags of the selected one (Kind 1, RNODE). Every change goes
// into the task at once; the editor's copy of the task undoes them all unless
// OK accepts them. An OK on an unchanged task ends as a cancel.

#include "ui/editors/editor_dialog.h"
#include "ui/editors/node/node_tables.h"

class QCheckBox;
class QLabel;

namespace voran {

class EditorGrid;

class frmNode2 : public EditorDialog {
    Q_OBJECT
public:
    explicit frmNode2(QWidget* parent = nullptr);

    // The page shown: 0 heat nodes, 1 reaction nodes.
    int page() const { return page_; }
    EditorGrid* nodeGrid() const;
    EditorGrid* streamGrid() const { return grdNStrm_; }
    EditorGrid* reactionGrid() const { return grdNReac_; }
    // The entry (heat node or reaction node) of the current row; 0 when none.
    int currentEntry() const { return entry_; }
    // The workbooks of the export buttons, into the folder (the print folder when empty).
    QString exportAllNodes(const QString& folder = QString());
    QString exportCurrentNode(const QString& folder = QString());

protected:
    void fillEditor() override;
    void describeForm() override;
    void firstActivation() override;
    bool checkEntries() override;
    bool okEndsAsCancel() const override { return unchanged_; }
    QString questionTitle() const override;
    void unloadEditor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();
    void buildHeatPage(QWidget* page);
    void buildReactionPage(QWidget* page);
    void fillHeatPage();
    void fillReactionPage();
    void rebuildNodeList(const QString& current);
    void showNodeRow(int row);
    void fillStreams(int row);
    void fillReactions(int row);
    void addNode();
    void deleteNode();
    void addReaction();
    void deleteReaction();
    void pickStreamParameter();
    void elementsClicked();
    void reactionHeatClicked();
    bool heatNodesOK();
    bool reactionNodesOK();
    QString nodeOfRow(int row) const;

    int page_ = 0;
    int entry_ = 0;
    bool unchanged_ = false;
    ReactionNodeOptions options_;
    StringTable nodes_;
    StringTable streams_;
    StringTable reactions_;
    QWidget* pctNode_[2] = {};
    QLabel* lblHNode_ = nullptr;
    QLabel* lblHNode1_ = nullptr;
    QLabel* lblStrm_ = nullptr;
    QLabel* lblStrm1_ = nullptr;
    QLabel* lblRNode_ = nullptr;
    QLabel* lblRNode1_ = nullptr;
    QLabel* lblReac_ = nullptr;
    QLabel* lblReac1_ = nullptr;
    EditorGrid* grdHNode_ = nullptr;
    EditorGrid* grdRNode_ = nullptr;
    EditorGrid* grdNStrm_ = nullptr;
    EditorGrid* grdNReac_ = nullptr;
    QCheckBox* chkElements_ = nullptr;
    QCheckBox* chkRHeat_ = nullptr;
    QPushButton* cmdAdd_[2] = {};
    QPushButton* cmdDelete_[2] = {};
    QPushButton* cmdExcel_[2] = {};
    QPushButton* cmdAddS_ = nullptr;
    QPushButton* cmdDeleteS_ = nullptr;
    QPushButton* cmdExcelS_ = nullptr;
    QPushButton* cmdAddR_ = nullptr;
    QPushButton* cmdDeleteR_ = nullptr;
    QPushButton* cmdExcelR_ = nullptr;
    QPushButton* cmdBalance_ = nullptr;
    QPushButton* cmdImports_ = nullptr;
    QPushButton* cmdExports_ = nullptr;
};

// Opens the editor for gEdit (the opener of the form "frmNode2").
void ShowHeatAndReactionNodeEditor();

}  // namespace voran
