#include "reports/views/node_balance_view.h"

#include "analysis/balances/node_balance.h"
#include "analysis/balances/node_component_balance.h"
#include "core/messages/captions.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/platform/number_formats.h"
#include "core/task/element_matrix.h"
#include "core/task/kind_units.h"
#include "core/task/missing_value.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/units/unit_catalogue.h"
#include "core/util/number_parse.h"
#include "core/xlsx/excel_sheets.h"

#include <algorithm>

namespace voran {

BalanceViewChoice gBalanceViewChoice;

namespace {

QString WithUnit(const QString& code, const QString& unit)
{
    return unit.isEmpty() ? code : code + QStringLiteral(" [") + unit + QLatin1Char(']');
}

bool HasMissingSum(const QList<double>& sums)
{
    for (double x : sums)
        if (IsMissingValue(x))
            return true;
    return false;
}

}  // namespace

void NodeBalanceView::Load(int node)
{
    node_ = node;
    BalanceViewChoice& c = gBalanceViewChoice;
    if (!ReconciledAvailable())
        c.DataChoice = 0;
    if (!BalanceAvailable(c.BalanceChoice))
        c.BalanceChoice = kFlows;
    Compute();
}

bool NodeBalanceView::ReconciledAvailable() const
{
    return gTask.Solved != 0;
}

bool NodeBalanceView::BalanceAvailable(int balance) const
{
    const ComponentList& c = gTask.Components;
    switch (balance) {
    case kFlows:
        return true;
    case kComponents:
        return c.Count > 1;
    case kElements:
        if (c.Count <= 1)
            return false;
        for (int j = 1; j <= c.Count; ++j)
            if (ValueAt(c.DatabaseName, j).trimmed().isEmpty())
                return false;
        return true;
    default:
        return false;
    }
}

void NodeBalanceView::ChooseData(bool reconciled)
{
    gBalanceViewChoice.DataChoice = reconciled && ReconciledAvailable() ? -1 : 0;
    Compute();
}

void NodeBalanceView::ChooseBalance(int balance)
{
    gBalanceViewChoice.BalanceChoice = BalanceAvailable(balance) ? balance : kFlows;
    Compute();
}

void NodeBalanceView::Compute()
{
    const BalanceValues values = Reconciled() ? BalanceValues::Reconciled : BalanceValues::Measured;
    missing_ = false;
    switch (BalanceKind()) {
    case kComponents:
    case kElements: {
        const NodeComponentBalance b =
            BalanceKind() == kComponents ? BuildNodeFlowBalance(node_, values) : BuildNodeElementBalance(node_, values);
        tables_[kInlets] = b.Inlets;
        tables_[kOutlets] = b.Outlets;
        tables_[kSummary] = b.Differences;
        missing_ = HasMissingSum(b.InletSums) || HasMissingSum(b.OutletSums);
        break;
    }
    default: {
        const NodeBalance b = BuildNodeBalance(node_, values);
        tables_[kInlets] = b.Inlets;
        tables_[kOutlets] = b.Outlets;
        tables_[kSummary] = b.Differences;
        missing_ = b.MissingValues > 0;
        break;
    }
    }
}

const Table2D<QString>& NodeBalanceView::Table(int grid) const
{
    return tables_[std::clamp(grid, 0, 2)];
}

int NodeBalanceView::ColumnCount() const
{
    int columns = BalanceKind() == kFlows ? kBalanceColumns : 2;
    for (const Table2D<QString>& t : tables_)
        if (t.IsCreated())
            columns = std::max(columns, t.Upper2() + 1);
    return columns;
}

QStringList NodeBalanceView::ColumnCaptions(int grid) const
{
    static const int kHeadings[] = {443, 444, 462};
    const TaskModel& t = gTask;
    QStringList captions;
    captions.append(GetText(kHeadings[std::clamp(grid, 0, 2)]));
    QString flowUnit = GetKindUnit(QStringLiteral("MF"));
    if (BalanceKind() == kElements && t.BalanceBasis == 1) {
        // Element flows of a mole balance are masses per the flow unit's time.
        const QString time = t.Units.FlowRate.section(QLatin1Char('/'), 1);
        flowUnit = QStringLiteral("KG/") + time;
    }
    captions.append(WithUnit(QStringLiteral("MF"), flowUnit));
    const int columns = ColumnCount();
    switch (BalanceKind()) {
    case kComponents:
        for (int c = 1; c <= t.Components.Count; ++c)
            captions.append(ValueAt(t.Components.Name, c));
        break;
    case kElements:
        for (int e = 1; e <= gElements.ElementCount; ++e)
            captions.append(ValueAt(gElements.Symbols, e));
        break;
    default:
        captions.append(WithUnit(QStringLiteral("HF"), ToWattUnit(GetKindUnit(QStringLiteral("HF")))));
        captions.append(WithUnit(QStringLiteral("T"), GetKindUnit(QStringLiteral("T"))));
        captions.append(WithUnit(QStringLiteral("P"), GetKindUnit(QStringLiteral("P"))));
        captions.append(WithUnit(QStringLiteral("X"), GetKindUnit(QStringLiteral("X"))));
        captions.append(WithUnit(QStringLiteral("H"), GetKindUnit(QStringLiteral("SE"))));
        captions.append(WithUnit(QStringLiteral("CP"), GetKindUnit(QStringLiteral("CP"))));
        break;
    }
    while (captions.size() < columns)
        captions.append(QString());
    return captions.mid(0, columns);
}

bool NodeBalanceView::DefinitionsAvailable() const
{
    return !Reconciled() && gGuiMode != 6 && gGuiMode != 7;
}

QString NodeBalanceView::Caption() const
{
    return GetFormCaption(true, true) + QStringLiteral("  [") + GetText(437) + QLatin1Char(' ') +
           ValueAt(gTask.Nodes.Id, node_) + QLatin1Char(']');
}

bool NodeBalanceView::isHeatNode() const
{
    return FindHeatNodeByNode(ValueAt(gTask.Nodes.Id, node_)) > 0;
}

int NodeBalanceView::reactor() const
{
    return FindReactorByNode(ValueAt(gTask.Nodes.Id, node_));
}

QString NodeBalanceView::TypeText() const
{
    const ReactorList& r = gTask.Reactors;
    const int n = reactor();
    const bool invariant = n > 0 && ValueAt(r.InvariantBalance, n) == 1;
    const bool reactions = n > 0 && !invariant && ValueAt(r.ReactionCount, n) > 0;
    QString suffix;
    if (reactions)
        suffix = QStringLiteral("  (") + GetText(874) + QLatin1Char(')');
    else if (invariant)
        suffix = QStringLiteral("  (") + GetText(817) + QLatin1Char(')');
    if (isHeatNode())
        return GetText(377) + suffix;
    if (reactions || invariant)
        return GetText(2022) + (invariant ? suffix : QString());
    return QString();
}

QString NodeBalanceView::NameText() const
{
    return ValueAt(gTask.Nodes.Id, node_);
}

QString NodeBalanceView::DescriptionText() const
{
    return ValueAt(gTask.Nodes.FullName, node_);
}

QString NodeBalanceView::DataOptionCaption(int index)
{
    return GetText(index == 0 ? 433 : 434);
}

QString NodeBalanceView::BalanceOptionCaption(int balance) const
{
    switch (balance) {
    case kComponents:
        return GetText(408);
    case kElements:
        return GetText(1718);
    default:
        return isHeatNode() ? GetText(2167) + QStringLiteral(" && ") + GetText(1577) : GetText(2167);
    }
}

QString NodeBalanceView::WorkbookTitle() const
{
    QString title = GetText(437) + QLatin1Char(' ') + NameText();
    if (!DescriptionText().trimmed().isEmpty())
        title += QStringLiteral(" (") + DescriptionText() + QLatin1Char(')');
    title += QStringLiteral(" - ") + DataOptionCaption(Reconciled() ? 1 : 0).remove(QLatin1Char('&'));
    title += QStringLiteral("  (") + BalanceOptionCaption(BalanceKind()).replace(QStringLiteral("&&"), QStringLiteral("&")) +
             QLatin1Char(')');
    return title;
}

QStringList NodeBalanceView::WorkbookColumnTitles() const
{
    QStringList titles = ColumnCaptions(kInlets);
    titles[0] = GetText(132);
    return titles;
}

Table2D<QVariant> NodeBalanceView::WorkbookValues() const
{
    const int columns = ColumnCount();
    QList<QList<QVariant>> rows;
    rows.append(QList<QVariant>());
    for (int grid = kInlets; grid <= kSummary; ++grid) {
        if (grid != kInlets)
            rows.append(QList<QVariant>());
        rows.append(QList<QVariant>({ColumnCaptions(grid).value(0)}));
        const Table2D<QString>& t = tables_[grid];
        if (!t.IsCreated())
            continue;
        for (int r = 0; r <= t.Upper1(); ++r) {
            QList<QVariant> row;
            for (int c = 0; c <= t.Upper2(); ++c) {
                const QString cell = t(r, c);
                double number = 0;
                if (c > 0 && TryParseNumber(cell, number))
                    row.append(number);
                else
                    row.append(cell);
            }
            rows.append(row);
        }
    }
    Table2D<QVariant> values(columns - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            values(c, r) = rows.at(r).value(c, QString());
    return values;
}

QString NodeBalanceView::WriteWorkbook() const
{
    ExcelSheet sheet;
    sheet.name = GetText(50, 0);
    sheet.title = WorkbookTitle();
    sheet.columnTitles = WorkbookColumnTitles();
    for (int c = 0; c < sheet.columnTitles.size(); ++c)
        sheet.columnFormats.append(c == 0 ? QStringLiteral("@") : QString());
    sheet.values = WorkbookValues();
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({sheet}, 7);
}

}  // namespace voran
