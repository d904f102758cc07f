/*
 * Prepares the balance of one node or heat exchanger of gTask as three text tables, the numbers
 * behind them, captions and a workbook sheet. A load stores the item, lowers the shared choice
 * gBalanceViewChoice to what the task allows and calls Compute, which fills the tables and the
 * missing flag. Captions, labels and workbook methods read these members, so a load has to come
 * first, and Compute has to run again after the task changes. The choice is a global that outlives
 * a view, so a view keeps its old tables when the choice is changed elsewhere, until its next
 * Compute.
 */
#include "reports/views/node_balance_view.h"

#include "analysis/analysis.h"
#include "core/core.h"

#include <algorithm>

namespace voran {

BalanceViewChoice gBalanceViewChoice;

namespace {

QString WithUnit(const QString& code, const QString& unit)
{
    return unit.isEmpty() ? code : code + QStringLiteral(" [") + unit + QLatin1Char(']');
}

// The spreadsheet number format that shows a number as `text` shows it: its
// digits as zeros, its point and its exponent kept ("-1.80" gives "0.00",
// "1.235E-05" gives "0.000E+00").
QString NumberFormatOfText(const QString& text)
{
    QString format;
    for (QChar ch : text.trimmed()) {
        if (ch.isDigit())
            format += QLatin1Char('0');
        else if (ch == QLatin1Char('.') || ch.toUpper() == QLatin1Char('E'))
            format += ch.toUpper();
        else if ((ch == QLatin1Char('+') || ch == QLatin1Char('-')) && format.endsWith(QLatin1Char('E')))
            format += QLatin1Char('+');
    }
    return format;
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
    loadItem(kNode, node);
}

void NodeBalanceView::LoadExchanger(int exchanger)
{
    loadItem(kExchanger, exchanger);
}

void NodeBalanceView::loadItem(int kind, int index)
{
    // The kind has to be set before the availability checks, because BalanceAvailable asks
    // IsExchanger.
    kind_ = kind;
    node_ = index;
    BalanceViewChoice& c = gBalanceViewChoice;
    // The fallbacks overwrite the global choice, so after an unsolved task was loaded the next
    // solved one also opens with raw values.
    if (!ReconciledAvailable())
        c.DataChoice = 0;
    // For an exchanger only kFlows is available, so this line also makes the flow branches of
    // ColumnCount and ColumnCaptions serve exchangers.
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
        return !IsExchanger() && c.Count > 1;
    case kElements:
        if (IsExchanger() || c.Count <= 1)
            return false;
        // The task lists count from 1. One component with a blank database name is enough to
        // refuse the element balance for the whole task.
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
    // A request for reconciled values without a solution falls back to raw values, and the tables
    // are computed in either case.
    gBalanceViewChoice.DataChoice = reconciled && ReconciledAvailable() ? -1 : 0;
    Compute();
}

void NodeBalanceView::ChooseBalance(int balance)
{
    gBalanceViewChoice.BalanceChoice = BalanceAvailable(balance) ? balance : kFlows;
    Compute();
}

// The position in each array is the grid index, so callers must pass inlets, outlets, summary (for
// an exchanger hot, cold, summary) in this order, with texts and numbers matching cell by cell.
void NodeBalanceView::setTables(const std::array<Table2D<QString>, 3>& tables,
                                const std::array<Table2D<QVariant>, 3>& numbers)
{
    for (int g = kInlets; g <= kSummary; ++g) {
        tables_[g] = tables[g];
        numbers_[g] = numbers[g];
    }
}

void NodeBalanceView::Compute()
{
    const BalanceValues values = Reconciled() ? BalanceValues::Reconciled : BalanceValues::Measured;
    missing_ = false;
    // Exchangers leave before the balance switch, so their missing flag stays false. The whole
    // result is kept in exchanger_ because ExchangerLabelText reads its labels later.
    if (IsExchanger()) {
        exchanger_ = BuildExchangerBalance(node_, values);
        const ExchangerBalance& b = exchanger_;
        setTables({b.Hot, b.Cold, b.Summary}, {b.HotNumbers, b.ColdNumbers, b.SummaryNumbers});
        return;
    }
    switch (BalanceKind()) {
    case kComponents:
    case kElements: {
        const NodeComponentBalance b =
            BalanceKind() == kComponents ? BuildNodeFlowBalance(node_, values) : BuildNodeElementBalance(node_, values);
        setTables({b.Inlets, b.Outlets, b.Differences}, {b.InletNumbers, b.OutletNumbers, b.DifferenceNumbers});
        // Only the sums of the two sides are tested, not the differences. The flow balance below
        // has no such lists here and uses its count of missing values instead.
        missing_ = HasMissingSum(b.InletSums) || HasMissingSum(b.OutletSums);
        break;
    }
    default: {
        const NodeBalance b = BuildNodeBalance(node_, values);
        setTables({b.Inlets, b.Outlets, b.Differences}, {b.InletNumbers, b.OutletNumbers, b.DifferenceNumbers});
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
    // Starts from a minimum, which outside the flow balance is 2 (heading and total flow), and
    // widens to the widest table. Upper2 is the last column index counted from 0, so an Upper2 of
    // 4 means 5 columns. All three grids share this count.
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
    captions.append(IsExchanger() ? QString() : GetText(kHeadings[std::clamp(grid, 0, 2)]));
    QString flowUnit = GetKindUnit(QuantityCode::MF);
    if (BalanceKind() == kElements && t.BalanceBasis == 1) {
        // Element flows of a mole balance are masses per the flow unit's time.
        const QString time = t.Units.FlowRate.section(QLatin1Char('/'), 1);
        // Takes what follows the first slash of the flow unit: "KMOL/H" gives "H" and so "KG/H".
        flowUnit = QStringLiteral("KG/") + time;
    }
    captions.append(WithUnit(KindCode(Kind::MF), flowUnit));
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
        captions.append(WithUnit(IsExchanger() ? GetText(1288, 0) : KindCode(Kind::HF),
                                 ToWattUnit(GetKindUnit(QuantityCode::HF))));
        captions.append(WithUnit(QStringLiteral("T"), GetKindUnit(QuantityCode::T)));
        captions.append(WithUnit(QStringLiteral("P"), GetKindUnit(QuantityCode::P)));
        captions.append(WithUnit(QStringLiteral("X"), GetKindUnit(QuantityCode::X)));
        captions.append(WithUnit(QStringLiteral("H"), GetKindUnit(QuantityCode::SE)));
        captions.append(WithUnit(QStringLiteral("CP"), GetKindUnit(QuantityCode::CP)));
        break;
    }
    // The list is padded or cut to exactly ColumnCount entries. With 3 elements there are 5
    // captions; a count of 6 adds one empty caption, a count of 4 drops the last.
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
    return GetFormCaption(true, true) + QStringLiteral("  [") + GetText(IsExchanger() ? 436 : 437) + QLatin1Char(' ') +
           NameText() + QLatin1Char(']');
}

bool NodeBalanceView::isHeatNode() const
{
    // The exchanger test has to come first: for an exchanger node_ is an index into
    // gTask.Exchangers and would pick an unrelated node here.
    return !IsExchanger() && FindHeatNodeByNode(ValueAt(gTask.Nodes.Id, node_)) > 0;
}

int NodeBalanceView::reactor() const
{
    // Gives 0 when there is no reactor, so callers test for a value above 0 before they index the
    // reactor lists.
    return IsExchanger() ? 0 : FindReactorByNode(ValueAt(gTask.Nodes.Id, node_));
}

QString NodeBalanceView::TypeText() const
{
    const ReactorList& r = gTask.Reactors;
    const int n = reactor();
    const bool invariant = n > 0 && ValueAt(r.InvariantBalance, n) == 1;
    // The invariant balance takes precedence over the reaction count: a reactor with
    // InvariantBalance 1 and 3 reactions is shown as invariant, with text 817 and not 874.
    const bool reactions = n > 0 && !invariant && ValueAt(r.ReactionCount, n) > 0;
    QString suffix;
    if (reactions)
        suffix = QStringLiteral("  (") + GetText(874) + QLatin1Char(')');
    else if (invariant)
        suffix = QStringLiteral("  (") + GetText(817) + QLatin1Char(')');
    if (isHeatNode())
        return GetText(377) + suffix;
    // A heat node has already returned with either suffix. Here text 2022 stands alone for a node
    // with reactions and gets the suffix only for an invariant balance.
    if (reactions || invariant)
        return GetText(2022) + (invariant ? suffix : QString());
    return QString();
}

QString NodeBalanceView::NameText() const
{
    return IsExchanger() ? ValueAt(gTask.Exchangers.Id, node_) : ValueAt(gTask.Nodes.Id, node_);
}

QString NodeBalanceView::DescriptionText() const
{
    return IsExchanger() ? ValueAt(gTask.Exchangers.Description, node_) : ValueAt(gTask.Nodes.FullName, node_);
}

QString NodeBalanceView::NameLabel() const
{
    return GetText(IsExchanger() ? 542 : 50) + QStringLiteral(": ");
}

QString NodeBalanceView::HotStreamName() const
{
    return IsExchanger() ? ValueAt(gTask.Streams.Name, ValueAt(gTask.Exchangers.HotStream, node_)) : QString();
}

QString NodeBalanceView::ColdStreamName() const
{
    return IsExchanger() ? ValueAt(gTask.Streams.Name, ValueAt(gTask.Exchangers.ColdStream, node_)) : QString();
}

QString NodeBalanceView::exchangerLabelPrefix(int label) const
{
    const QString temperature = GetKindUnit(QuantityCode::T);
    switch (label) {
    case kHotCp:
    case kColdCp:
        return GetText(1289, 0) + QStringLiteral(" [") + GetKindUnit(QuantityCode::CP) + QStringLiteral("]:  ");
    case kHtc:
        return GetText(1290) + QStringLiteral(" [") + ToWattUnit(gTask.Units.Htc) + QStringLiteral("]:  ");
    case kLmtd:
        return GetText(1291) + QStringLiteral(" [") + temperature + QStringLiteral("]:  ");
    default:
        return GetText(1292) + QStringLiteral(" [") + temperature + QStringLiteral("]:  ");
    }
}

QString NodeBalanceView::ExchangerLabelText(int label) const
{
    if (!IsExchanger())
        return QString();
    // The order of these pointers must follow ExchangerLabelKind, because the label number is used
    // as the index.
    const ExchangerLabel* labels[] = {&exchanger_.HotCp, &exchanger_.ColdCp, &exchanger_.Htc, &exchanger_.Lmtd,
                                      &exchanger_.MinDifference};
    const ExchangerLabel& l = *labels[std::clamp(label, 0, int(kExchangerLabels) - 1)];
    return l.shown ? exchangerLabelPrefix(label) + l.text : QString();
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
        // The doubled ampersand makes a Qt control show one "&" instead of taking it as an access
        // key mark. WorkbookTitle turns it back into a single one.
        if (IsExchanger())
            return GetText(2167) + QStringLiteral(" && ") + GetText(537);
        return isHeatNode() ? GetText(2167) + QStringLiteral(" && ") + GetText(1577) : GetText(2167);
    }
}

QString NodeBalanceView::WorkbookTitle() const
{
    if (IsExchanger())
        return GetText(436) + QLatin1Char(' ') + NameText();
    QString title = GetText(437) + QLatin1Char(' ') + NameText();
    if (!DescriptionText().trimmed().isEmpty())
        title += QStringLiteral(" (") + DescriptionText() + QLatin1Char(')');
    // In a workbook the access key mark would show as a plain character, so it is removed from the
    // option's caption.
    title += QStringLiteral(" - ") + DataOptionCaption(Reconciled() ? 1 : 0).remove(QLatin1Char('&'));
    title += QStringLiteral("  (") + BalanceOptionCaption(BalanceKind()).replace(QStringLiteral("&&"), QStringLiteral("&")) +
             QLatin1Char(')');
    return title;
}

QStringList NodeBalanceView::WorkbookColumnTitles() const
{
    QStringList titles = ColumnCaptions(kInlets);
    // Column 0 of the captions holds the inlets heading. The sheet has one title row for all three
    // tables, so a general text replaces it and each table's own heading becomes a row in
    // WorkbookValues.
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
        rows.append(QList<QVariant>({tableHeading(grid)}));
        const Table2D<QString>& t = tables_[grid];
        // A table that was not created still leaves its heading row, and WorkbookNumberFormats
        // counts on that.
        if (!t.IsCreated())
            continue;
        for (int r = 0; r <= t.Upper1(); ++r) {
            QList<QVariant> row;
            for (int c = 0; c <= t.Upper2(); ++c) {
                const QVariant number = numbers_[grid].At(r, c);
                // Column 0 stays text even if a number is stored for it. WorkbookNumberFormats
                // starts at column 1 with the same validity test, so the two conditions must
                // change together.
                row.append(c > 0 && number.isValid() ? number : QVariant(t(r, c)));
            }
            rows.append(row);
        }
    }
    // The rows are collected first because their number is known only now, then turned into
    // (column, row) order. The bounds are last indexes, hence the minus 1, and short rows such as
    // headings are filled up with empty strings.
    Table2D<QVariant> values(columns - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            values(c, r) = rows.at(r).value(c, QString());
    return values;
}

// The heading of a table in the workbook: the grid's first caption; for an
// exchanger the hot stream, the cold stream and text 436.
QString NodeBalanceView::tableHeading(int grid) const
{
    if (!IsExchanger())
        return ColumnCaptions(grid).value(0);
    switch (grid) {
    case kInlets:
        return HotStreamName();
    case kOutlets:
        return ColdStreamName();
    default:
        return GetText(436);
    }
}

QList<NodeBalanceView::CellFormat> NodeBalanceView::WorkbookNumberFormats() const
{
    QList<CellFormat> formats;
    // The rows of WorkbookValues: an empty row, then per table its heading
    // and rows, with an empty row between the tables.
    int row = 2;
    for (int grid = kInlets; grid <= kSummary; ++grid) {
        const Table2D<QString>& t = tables_[grid];
        const int rows = t.IsCreated() ? t.Upper1() + 1 : 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c <= t.Upper2(); ++c)
                if (numbers_[grid].At(r, c).isValid())
                    formats.append({c, row + r, NumberFormatOfText(t(r, c))});
        // Skips this table's rows, the empty row and the next heading. With 3, 2 and 1 rows the
        // tables start at rows 2, 7 and 11, as in WorkbookValues; any change of the layout there
        // must be repeated here.
        row += rows + 2;
    }
    return formats;
}

QString NodeBalanceView::WriteWorkbook() const
{
    ExcelSheet sheet;
    sheet.name = GetText(IsExchanger() ? 542 : 50, 0);
    sheet.title = WorkbookTitle();
    sheet.columnTitles = WorkbookColumnTitles();
    // The text format "@" keeps names that look like numbers, such as "007", as they are. The
    // other columns get no column format because their number cells are styled one by one below.
    for (int c = 0; c < sheet.columnTitles.size(); ++c)
        sheet.columnFormats.append(c == 0 ? QStringLiteral("@") : QString());
    sheet.values = WorkbookValues();
    const QList<CellFormat> formats = WorkbookNumberFormats();
    // The formats are captured by value, so the callback does not depend on this view. Row 0 of
    // the values lies just below the title row: with headRow 3, a format for row 2 goes to sheet
    // row 6.
    sheet.finish = [formats](XlsxSheet&, XlsxSheetLayout& layout) {
        for (const CellFormat& f : formats) {
            XlsxSheetLayout::CellStyle style;
            style.row = layout.headRow + 1 + f.row;
            style.column = f.column;
            style.numberFormat = f.format;
            layout.cellStyles.append(style);
        }
    };
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets({sheet}, 7);
}

}  // namespace voran
