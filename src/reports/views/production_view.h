#pragma once
// The production role of a balance node for the task's balancing period: an
// entrance, production, intermediary or output block with its volumes,
// capacities and product texts. It is kept as the information record of the
// node's imbalance in the task's history. This is the logic of the window
// frmProd, usable without widgets.

#include "core/db/db.h"
#include "core/util/util.h"

#include <QString>
#include <QStringList>

#include <array>

namespace voran {

class ProductionView {
public:
    static constexpr int kBlocks = 4;
    static constexpr int kFields = 8;   // 0..4 numbers, 5..7 texts
    static constexpr int kNumberFields = 5;

    // The language text of a field's label; 0 for a field the block does not have.
    static int FieldText(int block, int field);
    static bool HasField(int block, int field) { return FieldText(block, field) != 0; }
    // The position of a field in the information record: 1..5, 10..12.
    static int RecordPosition(int field) { return field < kNumberFields ? field + 1 : field + 5; }
    // The control index of a field: 10 * block + field.
    static int ControlIndex(int block, int field) { return 10 * block + field; }

    // Loads the stored record of the node for the task's period (gTask.BalanceEnd).
    void Load(int node);

    int node() const { return node_; }
    // The chosen block; -1 while none is.
    int block() const { return block_; }
    void ChooseBlock(int block);
    bool OkEnabled() const { return block_ >= 0; }

    QString Text(int block, int field) const { return texts_[block][field]; }
    void SetText(int block, int field, const QString& text) { texts_[block][field] = text; }

    // "Node <name> (<full name>): Production".
    QString Caption() const;
    // "&<n>-<block text>".
    static QString OptionCaption(int block);
    static QString Label(int block, int field);

    // The record and the label captions of the chosen block's fields.
    void ReadForm(QStringList& labels, QStringList& values) const;
    // The table to print: rows of (caption, value); an empty first row, then
    // the fields that have a caption or a value.
    RowTable GetResultArray() const;
    // Prints the table to a workbook (sheet "NODE" under the view's caption,
    // headed by the chosen block and "Measured value") in the print folder;
    // the workbook's path, or the HTML page written instead, or empty.
    QString WriteWorkbook() const;
    // Stores the chosen block's record; false (with a beep) when there is no history.
    bool Save() const;

    // What a key typed into a field does: Enter types nothing; the number
    // fields of the chosen block take what a value field takes; the other
    // fields refuse the double quote and the apostrophe.
    KeyFilterResult FilterKey(int block, int field, int keyCode) const;
    // After a key: a number field of the chosen block whose text is no number
    // (or a part of one) gets `previous` back; false then.
    bool CheckFieldText(int block, int field, QString& text, const QString& previous) const;
    bool IsNumberFieldOfChosenBlock(int block, int field) const
    {
        return block == block_ && block_ >= 0 && field < kNumberFields;
    }

private:
    int node_ = 0;
    int block_ = -1;
    std::array<std::array<QString, kFields>, kBlocks> texts_{};
};

}  // namespace voran
