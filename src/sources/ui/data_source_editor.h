#pragma once
// The data source editor frmSrc: one tab per source kind, the sources of the
// selected kind in a read-only grid, the edit row (ID, connection, user,
// server, password), the 7 x 3 pane of table and column names with its type
// lists, and the option groups of layout, time basis and time stamp. New,
// Save and Delete store into the register CONF/DSOURCES.DB; Check runs the
// definition test that precedes every store (source_definition_rules.h).
//
// Only the built-in administrator edits: for anyone else every edit control
// is disabled and New, Save, Delete, Browse and Password are refused where
// they run. No stored password is ever shown: the Password button asks for a
// new one, typed twice. Closing the dialog closes every source connection
// and empties gSources, so that the next user loads the register again.

#include "sources/source_definition_rules.h"
#include "sources/source_tables.h"
#include "ui/main/form_base.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;

namespace voran {

class frmSrc : public FormBase {
    Q_OBJECT
public:
    explicit frmSrc(QWidget* parent = nullptr);

    // The selected kind's key and the index into gSources of the source
    // shown (0: a source not yet stored).
    QString kindKey() const { return kind_; }
    int currentIndex() const { return current_; }

    // The commands, as their buttons and the window's events run them.
    void tabSource_Click(int tab);
    void dbgSource_RowColChange(int row);
    void optFormat_Click(int option);
    void optBasis_Click(int option);
    void optTimestamp_Click(int option);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdCheck_Click();
    void cmdPass_Click();
    void cmdPath_Click();

    // The definition as the controls hold it.
    SourceDefinition ReadDefinition() const;

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void BuildEditRow(QWidget* parent, QGridLayout* grid);
    void BuildPane(QWidget* parent);
    void BuildOptions(QWidget* parent);
    void SetMaximumLengths();

    void ShowKind();
    void FillGrid(int row);
    void ShowSource(int index);
    void ShowPane(const PaneContent& pane);
    void SetControls();
    void SetGridColumns(const EditRowRule& rule);
    void SetColumnWidths();

    int checkedFormat() const;
    int checkedBasis() const;
    int checkedStamp() const;
    void checkFormat(int option);
    void checkBasis(int option);
    void checkStamp(int option);
    int tabIndex() const;

    const SourceTableEntry& entry(int index) const;
    QStringList RegisteredIds() const;
    bool TakenElsewhere(const QString& id, const QString& ownId) const;
    bool AskOverwrite(const QString& id) const;
    bool PassesDefinitionTest(const SourceDefinition& definition);
    void ReloadAndSelect(const QString& id);
    void MarkChanged();
    void FocusBox(int editBox, int paneBox);
    // The first required box of the edit row that is empty, else the ID.
    void FocusFirstEmptyRequiredBox();
    // Enter and the arrows: the next (or previous) box of the edit row or of
    // the kind's box list; false when the move goes nowhere.
    bool MoveFromBox(QLineEdit* box, bool forward);

    QString kind_;
    int current_ = 0;
    SourceTable saved_;
    std::vector<int> rememberedBasis_;
    bool activated_ = false;
    bool editChanged_ = false;
    std::optional<QString> newPassword_;
    SourceTableEntry emptyEntry_;

    QTabBar* tabSource_ = nullptr;
    QTableWidget* dbgSource_ = nullptr;
    QLabel* lblCurrent_ = nullptr;
    std::array<QLabel*, kEditBoxCount> lblGrid_ {};
    std::array<QLineEdit*, kEditBoxCount> txtGrid_ {};
    QPushButton* cmdPath_ = nullptr;
    QPushButton* cmdPass_ = nullptr;
    QGroupBox* fraSource_ = nullptr;
    std::map<int, QLineEdit*> txtSource_;
    std::array<QComboBox*, 4> cboSource_ {};  // tag, date, value and quality types: cboSource(1, 2, 3, 6)
    std::array<QLabel*, 7> lblSource_ {};
    QLabel* lblValue_ = nullptr;
    QLabel* lblTag_ = nullptr;
    QLabel* lblUnit_ = nullptr;
    std::array<QLabel*, 3> lblHeaders_ {};
    QLabel* lblQValue_ = nullptr;
    QGroupBox* fraFormat_ = nullptr;
    QGroupBox* fraBasis_ = nullptr;
    QGroupBox* fraTimestamp_ = nullptr;
    std::array<QRadioButton*, 2> optFormat_ {};
    std::array<QRadioButton*, 6> optBasis_ {};
    std::array<QRadioButton*, 3> optTimestamp_ {};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdCheck_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QLabel* sbrHelp_ = nullptr;
};

// Registers frmSrc with the program's modal forms.
void registerSourceForms();

}  // namespace voran
