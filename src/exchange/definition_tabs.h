#pragma once
// The definition tabs, without widgets: the import definitions (frmImp) and
// the export configuration (frmExp) are their two directions. A set of tabs
// shows one tab per variable kind of the whole task, a stream, a node or an
// exchanger; the main grid of a tab lists the variables of its kind with
// their type, value and maximum error, followed by the columns of the
// direction (the parts of an import definition, or the export tag); the
// second grid lists the concentrations of the current stream. Here stand
// the tabs and their captions, the main grid's table and the item of a row,
// the write-back of a typed type, value or maximum error, the stream kinds
// and the walk of OK through every tab's rows; each direction keeps what it
// adds.
//
// The tabs work on gTask directly. Tables are StringTables: the empty table
// is one row of empty cells.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace voran {

// The columns both directions' grids begin with.
namespace DefCol {
inline constexpr int Name = 0;
inline constexpr int Type = 1;
inline constexpr int Value = 2;
inline constexpr int Error = 3;
// The source of an import definition, the target of an export tag.
inline constexpr int Place = 4;
inline constexpr int Tag = 5;
inline constexpr int Unit = 6;
}  // namespace DefCol

// A kind of the user's variable lists (S, T, P, X, EPS, V), whose rows carry
// a type, a value and a tolerance of their own.
bool IsVariableListKind(Kind kind);

// The first row OK stops at: the tab, the row of the main grid, the row of
// the second grid (-1 for a main-grid fault), the column and the message.
struct DefinitionTabFault {
    int tab = -1;
    int row = -1;
    int secondRow = -1;
    int column = -1;
    QString message;
};

// What a direction shows: the tabs of each scope beyond the first, the
// listings' direction and the tool tips' captions.
struct DefinitionTabPlan {
    bool import = true;
    // The code of the whole task's first tab (empty: none).
    QString (*firstKind)() = nullptr;
    // The whole task's further tabs, each when its list has items, and the
    // tab that always ends it (Kind::None: none).
    QList<Kind> taskKinds;
    Kind lastTaskKind = Kind::None;
    // An item's tabs after the streams', each when the item has such variables.
    QList<Kind> streamKinds;
    QList<Kind> nodeKinds;
    QList<Kind> exchangerKinds;
    // The tool tips take the kinds' alternative captions.
    bool alternativeToolTips = false;
};

// One row of a main grid with an item, as OK checks it.
struct DefinitionRow {
    int tab = 0;
    Kind kind = Kind::None;
    int row = 0;
    int item = 0;
    QString name;
    // The caption of the grid's name column.
    QString nameCaption;
};

class DefinitionTabs {
public:
    int mode() const { return mode_; }
    int item() const { return item_; }

    // ---- Tabs ------------------------------------------------------------
    // The kind of each tab; Kind::S is the tab of the streams.
    const QList<Kind>& tabs() const { return tabs_; }
    // "&n: " and the quantities of the task's streams (S), QMIN's caption,
    // else the kind and its unit in brackets.
    QString TabCaption(int tab) const;
    QString TabToolTip(int tab) const;
    // The tab of the requested kind code (padded or in lower case as well)
    // when its list has items (QMIN always); otherwise the first.
    int InitialTab(const QString& requested) const;
    // The task's streams, components and variable lists hold at most one
    // item together: there is nothing to define.
    static bool HasTooFewItems();

    // ---- Streams -----------------------------------------------------------
    // The task has a stream of the quantity: MF (material), M (stock), HF
    // (energy).
    static bool HasStreamsOf(Kind quantity);
    // More than one component and a stream that is no energy stream: the
    // streams' tab shows the concentrations.
    static bool HasConcentrationGrid();
    static bool IsEnergyStream(int stream);
    static bool IsOwnMaster(int stream);

    // ---- Grids -------------------------------------------------------------
    // The caption of the name column of a kind's main grid.
    static QString NameCaption(Kind kind);
    // The caption of a column both directions share (type, value, error,
    // tag, unit; empty for the others).
    static QString SharedColumnCaption(int column);
    // The main grid's table of a tab.
    void FillRates(Kind kind, StringTable& table) const;
    // The item of a main-grid row: the variable (stream, node, exchanger);
    // 0 when none.
    static int RowItem(Kind kind, const StringTable& table, int row);
    // The component of a concentration row; 0 when none.
    static int RowComponent(const StringTable& table, int row);
    // A typed type, value or maximum error (column) of variable `index` of
    // the kind (C: the concentration of component `second` in stream
    // `index`) goes into the task: a type that is not empty, a number (for
    // a concentration not negative), a maximum error that reads (its size,
    // negative for a percentage; empty is 0). False when the task did not
    // take the text.
    static bool WriteMeasuredCell(Kind kind, int index, int second, int column, const QString& text);
    // What variable `index` of the kind (C: component `second` in stream
    // `index`) holds for a type, value or error cell (kind None for another
    // column). Taken before an edit of the cell; an edit whose text the task
    // does not take puts it back, so that no in-between text of the edit
    // stays in the task.
    struct HeldCell {
        Kind kind = Kind::None;
        int index = 0;
        int second = 0;
        int column = -1;
        QString type;
        double number = 0;
    };
    static HeldCell HoldMeasuredCell(Kind kind, int index, int second, int column);
    // The same for a main-grid row of a variable list and for a
    // concentration row of the stream (its component in the stream).
    static HeldCell HoldMainCell(Kind kind, const StringTable& table, int row, int column);
    static HeldCell HoldComponentCell(int stream, const StringTable& table, int row, int column);
    // The cell's text goes into its variable as above; a cell that writes
    // nothing takes every text.
    static bool WriteMeasuredCell(const HeldCell& cell, const QString& text);
    static void PutBack(const HeldCell& held);

    // ---- OK ------------------------------------------------------------------
    // "caption 'name':", the head of a row's message.
    static QString RowHead(const QString& caption, const QString& name);
    // The reason a value (column 2) or a maximum error (any other column)
    // does not pass, with the column's caption, its lines ended by `lineEnd`.
    static QString CellFaultText(int column, const QString& caption, const QString& lineEnd);

protected:
    explicit DefinitionTabs(DefinitionTabPlan plan);

    // The scope (0 the whole task, 1 a stream, 2 a node, 3 an exchanger) and
    // the item; fills the tabs.
    void LoadTabs(int mode, int item);
    bool kindHasItems(Kind kind) const;
    // The rows of every tab in tab order, each row with an item once; the
    // first fault `check` returns ends the walk. `enterTab` hears of each
    // tab before its table is filled.
    std::optional<DefinitionTabFault> FirstRowFault(
        const std::function<std::optional<DefinitionTabFault>(const DefinitionRow&)>& check,
        const std::function<void(Kind)>& enterTab = {}) const;

private:
    DefinitionTabPlan plan_;
    int mode_ = 0;
    int item_ = 0;
    QList<Kind> tabs_;
};

}  // namespace voran
