#pragma once
// The compounds editor frmFchC: the pure components of the components
// database, one compound at a time on pages. Page 0 lists the compounds with
// an edit row for the shown one (name, CAS, kind, molar mass); page 1 lists
// its elements with an edit row and the element picker; pages 3 to 6 hold its
// ideal-gas heat capacity, critical constants, heat of formation (with the
// heats of combustion and the derivation of a heat of formation from one)
// and petroleum-fraction data. New, Save and Delete work on the active page;
// Print writes the active page of every compound to a workbook. The molar
// mass is never typed: it follows the composition (kind 0), is 100 (kind 1)
// or follows the petroleum data (kind 2).

#include "core/db/db.h"
#include "refdata/components_edits.h"
#include "ui/main/form_base.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace voran {

class EditRowList;

class frmFchC : public FormBase {
    Q_OBJECT
public:
    // False when the file failed its check: the editor is not to be shown.
    bool fileOpen() const { return db_.isOpen(); }
    explicit frmFchC(QWidget* parent = nullptr);
    ~frmFchC() override;

    // The buttons and commands of the form.
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdExcel_Click();
    // The element picker of page 1.
    void Command1_Click();
    // Derive the heat of formation from the lower or the higher heat of combustion.
    void Command5A_Click();
    void Command5B_Click();
    // Makes a page the active one (its fields enabled, the others grey).
    void EnableOption(int page);

    int currentPage() const { return page_; }
    int workingKind() const { return kind_; }
    EditRowList* compoundList() const { return compounds_; }
    EditRowList* compositionList() const { return elements_; }
    // The sum line under the composition list, as shown.
    QString sumLine() const;
    // The first activation found no element and closes the form.
    bool closesForNoElements() const { return noElements_; }

protected:
    void DescForm() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (compounds_editor_layout.cpp).
    void buildPages();
    QFrame* buildFieldPage(int page, const QStringList& labels, const QStringList& units);
    void buildHeatPage(QFrame* frame);
    void buildButtons();

    // Loading (compounds_editor.cpp).
    void FillForm(int page, const QString& key);
    void fillCompoundPage(const QString& key);
    void fillRecordPage(int page, const QString& key);
    void FillElems();
    void SetButtons();
    void setKindFromDescription();
    void compoundClicked();
    void kindChosen(int index);
    QStringList pageTexts(int page) const;
    QString compoundKey() const;
    QString compoundName() const;
    QString pageTitle(int page) const;
    QStringList kindTexts() const;

    // Commands (compound_commands.cpp).
    bool IsRecordOK(int page);
    bool isRecordSame(int page);
    bool saveValues(bool askOnUpdate);
    RowSave saveRow(int page, bool asNew, const QString& key, const QString& elementKey, const QStringList& values);
    QStringList writeValues(int page) const;
    void reportNameTaken();
    void deleteCompound(const QString& key, const QString& name);
    RowTable printTable(int page) const;

    // Composition, molar mass and heats (compound_heats.cpp).
    void fillComposition(const QString& key);
    void fillHeatPage(const QString& key);
    void UpdateMW(const QString& key);
    double petroleumMW() const;
    void CalcCombustionHeats();
    void deriveFormationHeat(bool lower);

    Db db_;
    int page_ = 0;
    int kind_ = 0;
    bool busy_ = false;
    bool activated_ = false;
    bool noElements_ = false;

    EditRowList* compounds_ = nullptr;
    EditRowList* elements_ = nullptr;
    QLabel* mainTitle_ = nullptr;
    QLabel* sumLabel_ = nullptr;
    QLabel* sumValue_ = nullptr;
    QLabel* compositionUnit_ = nullptr;
    QComboBox* kinds_ = nullptr;
    QToolButton* picker_ = nullptr;
    QButtonGroup* options_ = nullptr;
    QList<QFrame*> pageFrames_;                  // by page; page 2 none
    QList<QList<QLineEdit*>> pageFields_;        // pages 3 to 6
    QList<QList<QLabel*>> pageLabels_;           // label captions of pages 3 to 6
    QList<QStringList> records_;                 // the stored row of pages 3 to 6; empty: none
    QLabel* heatUnit_ = nullptr;
    QLabel* deriveLabel_ = nullptr;
    QButtonGroup* derivation_ = nullptr;
    QRadioButton* lowerOption_ = nullptr;
    QRadioButton* higherOption_ = nullptr;
    QLineEdit* lowerHeat_ = nullptr;
    QLineEdit* higherHeat_ = nullptr;
    QPushButton* lowerButton_ = nullptr;
    QPushButton* higherButton_ = nullptr;
    QList<QLabel*> derivationUnits_;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdExcel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace voran
