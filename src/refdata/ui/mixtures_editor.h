#pragma once
// The mixtures editor frmFchM: the mixtures of the components database
// (master list) and the members of the selected one with their mole fractions
// (detail list), with the mixture's fraction sum, molar mass, heat of
// formation and heats of combustion beneath. Members are pure components of
// a molecular formula with a heat of formation, chosen in the item picker.
// The molar mass is stored again after every change of the members, a
// deletion included.

#include "refdata/ui/reference_editor.h"

class QLabel;

namespace voran {

class frmFchM : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmFchM(QWidget* parent = nullptr);
    ~frmFchM() override;

    // The member picker of field 7.
    void PickMember();
    // The values of the property block: sum, MW, heat of formation, LHV, HHV,
    // HHV - LHV (texts as shown).
    QStringList PropertyTexts() const;

protected:
    void DescForm() override;
    // The property code reads the edited database afresh.
    void Unloaded() override;

    bool IsRecordOK(int row, const QStringList& values) override;
    void ShowKeyTaken(int row, const QString& key) override;
    RowSave SaveNew(int row, const QStringList& values) override;
    RowSave SaveChanged(int row, const QStringList& values, const QStringList& oldValues) override;
    void AfterSave(int row, bool created, const QStringList& values) override;
    bool DeleteRecord(int row, const QStringList& oldValues) override;
    void Reread(int row) override;
    void RowSelected(int row) override;
    void Print(int row) override;

private:
    void buildPropertyBlock();
    void readMixtures();
    // Clears the mixture's edit row; its kind text stays that of a mixture.
    void clearMixtureRow();
    void readMembers();
    void fillComps();
    void fillHeatProperties();
    void updateMW(int mixture);
    void fieldCheckFailed(int field, const QString& title);
    RowSave reportSave(RowSave result);
    int mixtureCount() const;
    QString mixtureName() const;
    QString memberTitle(int text) const;

    EditRowList* mixtures_;
    EditRowList* members_;
    QLabel* propertyTitle_ = nullptr;
    QList<QLabel*> propertyValues_;
};

}  // namespace voran
