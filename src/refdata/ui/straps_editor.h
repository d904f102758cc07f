#pragma once
// The auxiliary tables editor frmStraps: the tables of one kind (strapping,
// density, viscosity or auxiliary tables, gEdit.Kind 0..3) of
// DATA/STRAPS.DB in the master list and the points of the selected table in
// the detail list. The unit fields change only through their choosers; the
// ID field takes capitals, digits and "$ % \ _" ("-" and "." become "_").
// A point is saved into the selected table; one at an x the table holds
// already updates that point. Closing the editor empties the look-up's cache
// of the calculations, so that the next run reads the edited tables.

#include "refdata/ui/reference_editor.h"

namespace voran {

class frmStraps : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmStraps(int kind, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    // The chooser of the unit field 2 (XUNIT) or 3 (YUNIT).
    void ChooseUnit(int field);
    // The unit chooser of the auxiliary kind: the unit list of the quantity
    // of `unit`, or first the quantity when the unit names none; `unit` back
    // when cancelled, empty for a quantity without units.
    QString ChooseAuxAxisUnit(const QString& unit);

protected:
    void DescForm() override;
    // The window's caption: the kind of its tables and the file.
    QString caption() const;
    void Unloaded() override;

    QStringList NewValues() const override;
    QStringList OldValues() const override;
    QStringList TableKeys(int row) const override;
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
    void setUpFields();
    QStringList headings() const;
    QString heading(int field) const;
    void readHeaders();
    void readValues();
    void fillValues();
    QString selectedId() const;
    QString valuesTitle() const;
    void reportBad(int field, const QString& head, const QString& title);
    RowSave reportWrite(int row, RowSave result, const QStringList& values, int failedText);

    int kind_;
    EditRowList* tables_;
    EditRowList* values_;
};

}  // namespace voran
