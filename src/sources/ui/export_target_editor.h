#pragma once
// The export target editor frmTrg: which registered data sources are export
// targets, and for each target the table or sheet the export writes into,
// the tag symbol of every variable kind with its delimiter and position, the
// symbols of the measured, reconciled and error values with theirs, and for
// an InSQL target the folder of its text file.
//
// The dialog edits gTargets in place. OK stores the whole table in one
// transaction; a failure is shown and the dialog stays open with the edits.
// Cancel or closing the window after a change asks first, then drops the
// edits (the target table and the source connections are emptied, so the
// next user loads the register again). Only the built-in administrator
// changes anything; every other user may look.

#include "sources/source_tables.h"
#include "ui/main/form_base.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace voran {

class frmTrg : public FormBase {
    Q_OBJECT
public:
    static constexpr int kSymbols = 13;  // MF C HF M T P X EPS A HTC Q RE QMIN
    static constexpr int kValueTypes = 3;  // MSRD CALC ERR

    explicit frmTrg(QWidget* parent = nullptr);

    // The dialog's state: the entries of gSources and gTargets shown (0 none).
    int selectedSource() const { return source_; }
    int selectedTarget() const { return target_; }
    // The target table as loaded, the reference of the change test.
    const TargetTable& savedTable() const { return saved_; }

    // The actions of the buttons and lists, as a click runs them.
    void lstSources_Click();
    void lstTargets_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdCSV_Click();
    void cmdOK_Click();

protected:
    void DescForm() override;
    // Cancel, Escape and the window's close button: the closing question.
    void reject() override;

private:
    void BuildForm();
    QWidget* BuildSourcesFrame(QWidget* pane);
    QWidget* BuildTargetsFrame(QWidget* pane);
    QWidget* BuildVariablesFrame(QWidget* pane);
    QWidget* BuildValuesFrame(QWidget* pane);
    void LoadLists();

    // Target entry k, or entry 0 when there is no such target.
    ExportTargetRow& Entry(int k);
    // The entry the boxes edit: the selected target, else entry 0.
    ExportTargetRow& Edited();
    bool MayEdit() const;
    void ShowSource(int i);
    void ShowTarget(int k);
    void ClearTargetLabels();
    void FillTargetList();
    void SelectRow(QListWidget* list, int row);
    void ViewBoxes(int k);
    void SetControls();
    void SetToolTips(QString name);
    bool UpdateTargets();

    void SymbolEdited(int k);
    void ValueSymbolEdited(int k);
    void PositionClicked(int ExportTargetRow::*field, int value);
    void DelimiterChosen(QComboBox* box, QString ExportTargetRow::*field);

    int source_ = 0;
    int target_ = 0;
    TargetTable saved_;

    QLabel* lblTitle_ = nullptr;
    QGroupBox* fraSources_ = nullptr;
    QListWidget* lstSources_ = nullptr;
    std::array<QLabel*, 5> sourceCaptions_ {};  // lblType1 lblFormat1 lblBasis1 lblTable1 lblColumn1
    QLabel* lblType2_ = nullptr;
    QLabel* lblFormat2_ = nullptr;
    QLabel* lblBasis2_ = nullptr;
    QLabel* lblTable2_ = nullptr;
    QLabel* lblColumn2_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QGroupBox* fraTargets_ = nullptr;
    QListWidget* lstTargets_ = nullptr;
    std::array<QLabel*, 5> targetCaptions_ {};  // lblType3 lblFormat3 lblBasis3 lblTable3 lblColumn3
    QLabel* lblType4_ = nullptr;
    QLabel* lblFormat4_ = nullptr;
    QLabel* lblBasis4_ = nullptr;
    QLineEdit* txtTable4_ = nullptr;
    QLabel* lblColumn4_ = nullptr;
    QGroupBox* fraVariables_ = nullptr;
    QLabel* lblCode1_ = nullptr;
    std::array<QLabel*, kSymbols> lblQty_ {};
    std::array<QLineEdit*, kSymbols> txtCode1_ {};
    QLabel* lblDelim1_ = nullptr;
    QComboBox* cboDelim1_ = nullptr;
    QRadioButton* optPrefix1_ = nullptr;
    QRadioButton* optSuffix1_ = nullptr;
    QGroupBox* fraValues_ = nullptr;
    QLabel* lblCode2_ = nullptr;
    std::array<QLabel*, kValueTypes> lblVal_ {};
    std::array<QLineEdit*, kValueTypes> txtCode2_ {};
    QLabel* lblDelim2_ = nullptr;
    QComboBox* cboDelim2_ = nullptr;
    QRadioButton* optPrefix2_ = nullptr;
    QRadioButton* optSuffix2_ = nullptr;
    QLabel* lblCSV_ = nullptr;
    QLineEdit* txtCSV_ = nullptr;
    QPushButton* cmdCSV_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QStatusBar* sbrHelp_ = nullptr;
    QLabel* statusText_ = nullptr;
};

// The delimiters both delimiter boxes offer, the blank last.
const QStringList& TargetDelimiters();

// The symbol a symbol box shows as its tool tip: the name alone for an empty
// symbol, else symbol, delimiter and name (prefix) or name, delimiter and
// symbol.
QString TargetTagExample(const QString& symbol, const QString& delimiter, bool prefix, const QString& name);

// Registers frmTrg with the program's modal forms.
void registerTargetEditorForms();

}  // namespace voran
