#pragma once
// The variable groups editor frmGrp (Task > History > Groups): tabs of member
// kinds, the candidates of a kind in the upper grid and the components,
// reactions or imbalance units of the chosen item in the lower grid, the
// group combo and its member list. The form draws what GroupEditing decides.

#include "history/group_editing.h"
#include "ui/main/form_base.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace voran {

class GridModel;

class frmGrp : public FormBase {
    Q_OBJECT
public:
    explicit frmGrp(QWidget* parent = nullptr);

    GroupEditing& editing() { return editing_; }
    // Builds the tabs and the grids and shows the groups (load and first
    // activation).
    void Load();

protected:
    void DescForm() override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void ShowTab(int tab);
    void ShowGrids();
    void ShowGroups();
    void ShowMembers();
    void SetButtons();
    void SizeColumns();
    void Run(void (GroupEditing::*action)());
    // The trend of the chosen group in the trend window's records.
    void RunTrends();

    GroupEditing editing_;
    bool filling_ = false;
    StringTable upperTable_;
    StringTable lowerTable_;
    GridModel* upperModel_ = nullptr;
    GridModel* lowerModel_ = nullptr;
    QWidget* content_ = nullptr;
    QTabWidget* tabImp_ = nullptr;
    QTableView *grdImp_ = nullptr, *grdImpC_ = nullptr;
    QLabel *lblQuantities_ = nullptr, *lblQtyC_ = nullptr, *lblGroup_ = nullptr, *sbrHelp_ = nullptr;
    QComboBox* cboGroup_ = nullptr;
    QListWidget* lstGM_ = nullptr;
    QPushButton *cmdAdd_ = nullptr, *cmdAddC_ = nullptr, *cmdRemove_ = nullptr, *cmdUp_ = nullptr,
                *cmdDown_ = nullptr, *cmdSave_ = nullptr, *cmdDelete_ = nullptr, *cmdOK_ = nullptr,
                *cmdCancel_ = nullptr, *cmdHelp_ = nullptr, *cmdTrends_ = nullptr;
};

// Shows the groups editor modally.
void ShowGroupEditor();
// Registers frmGrp with the program's modal forms.
void registerGroupEditorForm();

}  // namespace voran
