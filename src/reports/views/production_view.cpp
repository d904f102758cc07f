/*
 * Loads the imbalance record of one node into text fields grouped in blocks, and turns the chosen
 * block back into a record, a result table or a workbook. Load sets the node and takes the block
 * from entry 0 of the record; ReadForm then gathers the chosen block's fields for both Save and
 * GetResultArray, so what is stored and what is printed agree. Load and Save each use
 * gTask.BalanceEnd as it is at the call, so it should stay the same between them.
 */
#include "reports/views/production_view.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "equations/equations.h"
#include "history/history.h"

namespace voran {

namespace {

// The label texts of the fields of each block; 0 where the block has none.
constexpr int kFieldTexts[ProductionView::kBlocks][ProductionView::kFields] = {
    {2177, 2178, 0, 0, 0, 2175, 2180, 2181},
    {2170, 2171, 2172, 2173, 2174, 2175, 2176, 0},
    {2182, 0, 0, 0, 0, 2175, 0, 0},
    {2177, 2178, 0, 0, 0, 2175, 2187, 2188},
};
constexpr int kBlockTexts[ProductionView::kBlocks] = {2183, 2184, 2185, 2186};

}  // namespace

// Gives 0 both for an index out of range and for a field the block lacks: block 2, field 0 gives
// 2182, block 1, field 7 gives 0. Label turns 0 into an empty string.
int ProductionView::FieldText(int block, int field)
{
    if (block < 0 || block >= kBlocks || field < 0 || field >= kFields)
        return 0;
    return kFieldTexts[block][field];
}

void ProductionView::Load(int node)
{
    node_ = node;
    // Cleared before reading, so an empty or unreadable record leaves no block chosen and no texts
    // of the previous node.
    block_ = -1;
    texts_ = {};
    QStringList record = EmptyHistInfo();
    LoadImbalanceInfo(gTask.BalanceEnd, node, record);
    if (record.value(0).trimmed().isEmpty())
        return;
    bool ok = false;
    const int block = record.value(0).trimmed().toInt(&ok);
    if (!ok || block < 0 || block >= kBlocks)
        return;
    for (int k = 0; k < kFields; ++k) {
        // Only the stored block gets texts; the fields of the other blocks stay empty.
        if (HasField(block, k))
            texts_[block][k] = record.value(RecordPosition(k));
    }
    ChooseBlock(block);
}

void ProductionView::ChooseBlock(int block)
{
    // A number out of range keeps the block chosen before.
    if (block >= 0 && block < kBlocks)
        block_ = block;
}

QString ProductionView::Caption() const
{
    QString caption = GetText(50) + u' ' + gTask.Nodes.Id.value(node_);
    const QString full = gTask.Nodes.FullName.value(node_).trimmed();
    if (!full.isEmpty())
        caption += QStringLiteral(" (") + full + u')';
    return caption + QStringLiteral(": ") + GetText(2194);
}

QString ProductionView::OptionCaption(int block)
{
    // Block 0 gives "&1-" before its text, which makes the digit the access key.
    return QStringLiteral("&%1-").arg(block + 1) + GetText(kBlockTexts[block]);
}

QString ProductionView::Label(int block, int field)
{
    const int text = FieldText(block, field);
    return text ? GetText(text) : QString();
}

void ProductionView::ReadForm(QStringList& labels, QStringList& values) const
{
    labels = EmptyHistInfo();
    values = EmptyHistInfo();
    // Without a chosen block both lists stay as EmptyHistInfo made them, and Save passes on that
    // empty record.
    if (block_ < 0)
        return;
    labels[0] = values[0] = QString::number(block_);
    for (int k = 0; k < kFields; ++k) {
        if (!HasField(block_, k))
            continue;
        values[RecordPosition(k)] = texts_[block_][k];
        labels[RecordPosition(k)] = Label(block_, k);
    }
}

RowTable ProductionView::GetResultArray() const
{
    QStringList labels, values;
    ReadForm(labels, values);
    RowTable table = {QStringList{QString(), QString()}};
    // Position 0 is left out because it holds the block number. A row is kept when its label or
    // its value has text, so a labelled field without a value still appears.
    for (int position : {1, 2, 3, 4, 5, 10, 11, 12}) {
        if (!labels.value(position).isEmpty() || !values.value(position).isEmpty())
            table.append({labels.value(position), values.value(position)});
    }
    return table;
}

QString ProductionView::WriteWorkbook() const
{
    ExcelSheet sheet;
    sheet.name = QStringLiteral("NODE");
    sheet.title = Caption();
    // The option's caption without its access key mark.
    sheet.columnTitles = {block_ < 0 ? QString() : OptionCaption(block_).remove(u'&'), GetText(1626)};
    sheet.columnFormats = {QStringLiteral("@"), QStringLiteral("@")};
    sheet.table = ColumnMajorTable(TableFromRows(GetResultArray(), 2));
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({sheet}, 7);
}

bool ProductionView::Save() const
{
    QStringList labels, values;
    ReadForm(labels, values);
    return SaveImbalanceInfo(gTask.BalanceEnd, node_, values);
}

KeyFilterResult ProductionView::FilterKey(int block, int field, int keyCode) const
{
    if (keyCode == 13)
        return {};
    if (IsNumberFieldOfChosenBlock(block, field))
        return FilterKeyForField(QStringLiteral("V"), keyCode);
    // Quote characters are swallowed in text fields by returning key code 0; other keys pass
    // unchanged.
    if (keyCode == '"' || keyCode == '\'')
        return {0, 1};
    return {keyCode, 0};
}

bool ProductionView::CheckFieldText(int block, int field, QString& text, const QString& previous) const
{
    // An empty text passes unchecked, so a number field can be cleared.
    if (!IsNumberFieldOfChosenBlock(block, field) || text.isEmpty())
        return true;
    int keyCode = 1;
    return CheckTextBoxNumber(text, previous, keyCode);
}

}  // namespace voran
