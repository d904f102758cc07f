#pragma once
// The groups dialog of a simulation case (frmSimul): picks the inputs and
// outputs of the case kind by kind and stores them in its definition file.
// Its logic is SimulationGroups (scenarios/simulation/simulation_groups.h).

#include "scenarios/simulation/simulation_groups.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace voran {

class frmSimul : public QDialog {
public:
    // caseText: a case number, or "<" a number ">" for a new case.
    explicit frmSimul(const QString& caseText, QWidget* parent = nullptr);
    ~frmSimul() override;

    SimulationGroups& groups() { return *groups_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void DescForm();
    void FillGrid(int tab);
    void FillSecondGrid();
    void ListMembers(int selectRow);
    int CurrentGroup() const;
    void AddItem();
    void AddSubItem();
    void RemoveMember();
    void MoveMember(bool up);
    bool Accept();
    bool MayClose();
    QString Caption() const;

    std::unique_ptr<SimulationGroups> groups_;
    SimulationGroups::PickRows pick_, second_;
    Kind kind_ = Kind::None;
    int item_ = 0;
    bool closingAccepted_ = false;

    QTabBar* tabImp_ = nullptr;
    QTableWidget* grdImp_ = nullptr;
    QTableWidget* grdImpC_ = nullptr;
    QComboBox* cboGroup_ = nullptr;
    QListWidget* lstGM_ = nullptr;
    QLabel* lblQuantities_ = nullptr;
    QLabel* lblGroup_ = nullptr;
    QLabel* lblQtyC_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdAddC_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdUp_ = nullptr;
    QPushButton* cmdDown_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

// Registers frmSimul: shown with the case in gSelection.Id; gCancelled is
// false after OK.
void registerSimulationForm();

}  // namespace voran
