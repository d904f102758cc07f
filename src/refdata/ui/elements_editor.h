#pragma once
// The elements editor frmFchE: the chemical elements of the components
// database (name, symbol, kind, atomic weight) in one list with its edit row.
// Atomic weights above 0 and up to 1000 are taken, so hydrogen and helium
// can be entered; saving an unchanged supplied element changes nothing and
// keeps it supplied. An element that a composition names is not deleted.

#include "refdata/ui/reference_editor.h"

namespace voran {

class frmFchE : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmFchE(QWidget* parent = nullptr);
    ~frmFchE() override;

protected:
    void DescForm() override;
    // The property code reads the edited database afresh.
    void Unloaded() override;

    QStringList NewValues() const override;
    QStringList OldValues() const override;
    bool EmptyListTakesAnyKey(int) const override { return true; }
    bool IsRecordOK(int row, const QStringList& values) override;
    void ShowKeyTaken(int row, const QString& key) override;
    bool ConfirmCreate(int row, const QString& key) override;
    RowSave SaveNew(int row, const QStringList& values) override;
    RowSave SaveChanged(int row, const QStringList& values, const QStringList& oldValues) override;
    void AfterSave(int row, bool created, const QStringList& values) override;
    bool DeleteRecord(int row, const QStringList& oldValues) override;
    void Reread(int row) override;
    void Print(int row) override;

private:
    void readElements();
    RowSave reportSave(RowSave result, const QString& name);
    QStringList typeTexts() const;

    EditRowList* elements_;
};

}  // namespace voran
