#include "ui/editors/node/node_tables.h"

#include "core/core.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/model_trial.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <exception>

namespace voran {

// ---- Stream tables ---------------------------------------------------------

bool PickStreamParameter(EditorGrid* grid, StringTable& table)
{
    static const PickCode kKinds[] = {PickCode::None, PickCode::EM, PickCode::TStar, PickCode::PStar, PickCode::XStar};
    int row = -1, column = -1;
    if (!GetGridCell(grid, row, column) || column < 1 || column >= kNodeStreamColumns)
        return false;
    if (!PickListVariable(kKinds[column], table.At(row, column)))
        return false;
    if (!GetGridCell(grid, row, column) || column < 1 || !table.Contains(row, column))
        return false;
    table(row, column) = gSelection.Id;
    RefreshGridRows(grid, table);
    return true;
}

void FitGridColumnShares(EditorGrid* grid, const QList<double>& shares)
{
    const double perPixel = TwipsPerPixelX() > 0 ? TwipsPerPixelX() : 15.0;
    const int inner = grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width();
    if (inner <= 0)
        return;
    for (int c = 0; c < shares.size(); ++c)
        grid->setColumnWidthTwips(c, int(shares[c] * inner * perPixel));
}

StreamGridKey ClassifyStreamGridKey(const EditorGrid* grid, const StringTable& table, const QKeyEvent* event)
{
    if (!grid->hasCurrentCell())
        return StreamGridKey::Grid;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const bool last = grid->currentRow() >= ItemRowCount(table) - 1 && grid->currentColumn() >= kNodeStreamColumns - 1;
        return last ? StreamGridKey::EnterInLastCell : StreamGridKey::Grid;
    }
    if (event->key() == Qt::Key_Delete) {
        Beep();
        return StreamGridKey::Dropped;
    }
    if (event->key() == Qt::Key_Backspace || TypedKeyCode(event->key(), event->text(), event->modifiers()) != 0)
        return StreamGridKey::Dropped;
    return StreamGridKey::Grid;
}

// ---- Reaction tables -------------------------------------------------------

StringTable FillReactionTable(int reactor, bool withDescriptions)
{
    const int columns = withDescriptions ? 2 : 1;
    const Table2D<QString> reactions = GetReactorReactions(reactor, withDescriptions);
    StringTable table = EmptyStringTable(columns);
    for (int r = 0; r <= reactions.Upper1(); ++r) {
        if (reactions.At(r, 0).isEmpty() && reactions.Upper1() == 0)
            break;
        EnsureTableRow(table, r, columns);
        for (int c = 0; c < columns; ++c)
            table(r, c) = reactions.At(r, c);
    }
    if (!IsEmptyTable(table))
        SortArray2DByColumn(0, table, 0);
    return table;
}

QString AddReactionByPicker(int reactor)
{
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::NREAC;
    gSelection.ItemIndex = reactor;
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return QString();
    }
    if (gCancelled)
        return QString();
    const int reaction = FindInArray(1, gSelection.Id.trimmed(), gTask.Reactions.Name);
    if (reaction < 1 || reaction > gTask.Reactions.Count || !AddReactionToReactor(reactor, reaction))
        return QString();
    return gTask.Reactions.Name.at(reaction);
}

ReactionRemoval RemoveReactionOfNode(int reactor, const QString& name)
{
    const int place = FindReactionOfReactor(reactor, name);
    if (place < 1)
        return ReactionRemoval::NotFound;
    if (!CanDeleteReactionExtent(reactor, place))
        return ReactionRemoval::Refused;
    const int entries = gTask.Reactors.Count;
    RemoveReactionFromReactor(reactor, place);
    EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Code.size(); ++i)
        e.Code[i] = UpdateReferencesAfterDelete(e.Code[i], Kind::R, place, reactor);
    if (gTask.Reactors.Count == entries)
        return ReactionRemoval::Removed;
    RenumberAfterReactorRemoved(reactor);
    return ReactionRemoval::EntryRemoved;
}

// ---- Options of reaction nodes ---------------------------------------------

ReactionNodeOptions EvaluateReactionNodeOptions()
{
    ReactionNodeOptions options;
    options.elements = CheckElementMatrixData(options.elementsText);
    options.formationHeats = CheckFormationHeatData(options.formationHeatsText);
    return options;
}

ReactionNodeOptions EvaluateReactionNodeOptionsConverted()
{
    ReactionNodeOptions options;
    TaskAndSolverRestore restore;
    try {
        PrepareUnitFactors();
        if (ConvertTaskValues(gTask, true, true) && PrepareOutV() == 0)
            options = EvaluateReactionNodeOptions();
    } catch (const std::exception&) {
        options = {};
    }
    return options;
}

bool IsHNodePropModelOK(int heatNode, QString& message)
{
    bool ok = true;
    RunOnConvertedTask([&] {
        const int first = heatNode < 1 ? 1 : heatNode;
        const int last = heatNode < 1 ? gTask.HeatNodes.Count : heatNode;
        for (int h = first; h <= last; ++h) {
            QString reason;
            if (IsHNodeModelAvailable(h, QString(), reason, QString()))
                continue;
            ok = false;
            message = GetText(50) + QLatin1Char(' ') + ValueAt(gTask.Nodes.Id, ValueAt(gTask.HeatNodes.Node, h)) +
                      QStringLiteral(": ") + reason;
        }
    });
    return ok;
}

// ---- Export ----------------------------------------------------------------

StringTable NodeStreamExportTable(const StringTable& nodes)
{
    constexpr int kColumns = 6;
    StringTable table = EmptyStringTable(kColumns);
    int row = 0;
    for (int n = 0; n < ItemRowCount(nodes); ++n) {
        const QString id = nodes.At(n, 0);
        const StringTable streams = FillNodeStreamTable(FindInArray(1, id, gTask.Nodes.Id));
        if (row > 0)
            EnsureTableRow(table, ++row, kColumns);
        for (int r = 0; r < ItemRowCount(streams); ++r) {
            if (streams.At(r, 0).trimmed().isEmpty())
                continue;
            EnsureTableRow(table, ++row, kColumns);
            table(row, 0) = id;
            for (int c = 0; c < kNodeStreamColumns; ++c)
                table(row, c + 1) = streams.At(r, c);
        }
    }
    return table;
}

StringTable NodeReactionExportTable(const StringTable& nodes)
{
    constexpr int kColumns = 4;
    StringTable table = EmptyStringTable(kColumns);
    int row = 0;
    for (int n = 0; n < ItemRowCount(nodes); ++n) {
        const QString id = nodes.At(n, 0);
        const QString fullName = ValueAt(gTask.Nodes.FullName, FindInArray(1, id, gTask.Nodes.Id));
        const int reactor = FindReactorByNode(id);
        if (row > 0)
            EnsureTableRow(table, ++row, kColumns);
        auto add = [&](const QString& reaction, const QString& description) {
            EnsureTableRow(table, ++row, kColumns);
            table(row, 0) = id;
            table(row, 1) = fullName;
            table(row, 2) = reaction;
            table(row, 3) = description;
        };
        if (ValueAt(gTask.Reactors.InvariantBalance, reactor) == 1) {
            add(QStringLiteral("-"), GetText(817));
            continue;
        }
        const StringTable reactions = FillReactionTable(reactor, true);
        for (int r = 0; r < ItemRowCount(reactions); ++r)
            add(reactions.At(r, 0), reactions.At(r, 1));
    }
    return table;
}

QString ExportNodeTable(const QString& title, const QStringList& columnTitles, const StringTable& table,
                        const QString& folder)
{
    ExcelSheet sheet;
    sheet.name = GetText(50, 0);
    sheet.title = title;
    sheet.columnTitles = columnTitles;
    for (int c = 0; c < columnTitles.size(); ++c)
        sheet.columnFormats.append(QStringLiteral("@"));
    sheet.table = ColumnMajorTable(table);
    const ExcelPrintJob kept = gPrintJob;
    gPrintJob = ExcelPrintJob {};
    gPrintJob.Folder = folder;
    const QString path = SaveExcelSheets({sheet}, 7);
    gPrintJob = kept;
    return path;
}

}  // namespace voran
