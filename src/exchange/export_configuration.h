#pragma once
// The logic of the export configuration dialog (frmExp), without widgets:
// the export direction of the definition tabs. Its grids have seven columns
// (name, type, value, maximum error, target, tag, unit); here stand the tabs
// it shows, the second grid's tables (concentrations, reaction extents), the
// write-back of an edited cell into the task, the composition of export
// tags, the working copies of the exclusion arrays, what the task's export
// target cannot carry, the export basis of concentrations and the checks of
// OK.
//
// The dialog works on the loaded task (gTask) at once; only the exclusion
// arrays are kept apart until OK (AcceptOuts). Kind codes of the tabs: S, T,
// P, X, EPS, V, RE, Q, HTC, QMIN and IMB.

#include "core/task/task.h"
#include "exchange/definition_tabs.h"
#include "exchange/variable_listings.h"
#include "sources/sources.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// Positions in OutOfExport: the kinds in the order of gKindList, then the
// export basis of concentrations.
inline constexpr int kOutOfExportBasis = 13;
inline constexpr int kOutOfExportCount = 14;
inline constexpr int kOutOfExportValuesCount = 4;

using ExportConfigFault = DefinitionTabFault;

class ExportConfiguration : public DefinitionTabs {
public:
    ExportConfiguration();

    // Loads the target, the working exclusions and the tabs for the scope
    // (ListingScope: the whole task, or stream, node or exchanger `item`).
    void Load(int mode, int item);

    // Whether a tab of the kind shows the second grid.
    bool HasSecondGrid(Kind kind) const;

    // ---- Column captions ---------------------------------------------------
    static QString MainColumnCaption(Kind kind, int column);
    static QString SecondColumnCaption(Kind kind, int column);

    // ---- Tables ------------------------------------------------------------
    // The second grid's table for an item of the main grid (the stream, or
    // the node of tabs RE and IMB).
    void FillSecondTable(Kind kind, int item, StringTable& table) const;
    // The component (tab S) or the reaction's position in the node's
    // reaction node (tab RE) of a second-grid row; tab IMB the number in
    // column 0.
    static int SecondRowItem(Kind kind, int item, const StringTable& table, int row);
    // The second grid of tab S can be edited (the stream is its own
    // composition master); tab RE always.
    static bool IsSecondGridEditable(Kind kind, int item);

    // ---- Edits -------------------------------------------------------------
    // The table holds the cell's new text; it goes into the task. False when
    // the task did not take the text of a type, value or error cell.
    bool CommitMainCell(Kind kind, StringTable& table, int row, int column) const;
    bool CommitSecondCell(Kind kind, int item, StringTable& table, int row, int column) const;
    // What the variable of a second-grid type, value or error cell holds
    // for that cell (kind None when the cell writes nothing into the task).
    static HeldCell HoldSecondCell(Kind kind, int item, const StringTable& table, int row, int column);
    // The export tag of a row from its tag and unit cells (a blank unit is
    // the variable's and is written into the table).
    void ComposeMainTag(Kind kind, StringTable& table, int row) const;
    void ComposeSecondTag(Kind kind, int item, StringTable& table, int row) const;
    // Writes every row of the second grid back into the task when the main
    // grid leaves its item: the concentrations of a stream that is its own
    // master (type and value as their typed cells take them), the extent
    // tags of a node; IMB beeps.
    void WriteBackSecondRows(Kind kind, int item, StringTable& table) const;
    // The unit a cell's picker starts from when the unit cell is empty.
    static QString DefaultUnit(Kind kind, int item, bool second);

    // ---- Exclusions --------------------------------------------------------
    QList<int> outs;       // working OutOfExport
    QList<int> outValues;  // working OutOfExportValues
    void RestoreOuts();
    void AcceptOuts();
    static int KindPosition(Kind kind);
    bool IsOut(Kind kind) const;
    void SetOut(Kind kind, bool out);
    // The kinds of the exclusion boxes of a tab: MF, HF, M on tab S, else the
    // tab's kind; none on tab RE.
    static QList<Kind> ExclusionKinds(Kind tabKind);

    // ---- Export target -----------------------------------------------------
    bool HasTarget() const { return hasTarget_; }
    const ExportTargetRow& Target() const { return target_; }
    // The target has no code for the value kind (0 measured, 1 calculated,
    // 2 errors) or the variable kind.
    bool TargetRefusesValue(int box) const;
    bool TargetRefusesKind(Kind kind) const;

    // ---- Export basis of concentrations ------------------------------------
    // The list is empty and disabled for a count balance, a single component,
    // energy streams only and components missing from the database.
    static bool IsBasisListEnabled();
    // The entries (caption, item data): empty (-1), mass (0), molar (1).
    static QList<QPair<QString, int>> BasisEntries();
    // OutOfExport(13) after OK from the chosen entry's item data (-2 when
    // nothing is chosen).
    int BasisAfterOk(bool listEnabled, int chosenData) const;

    // ---- OK ----------------------------------------------------------------
    // Checks every tab in tab order from the task; the first fault, else none.
    std::optional<ExportConfigFault> Validate() const;

private:
    bool hasTarget_ = false;
    ExportTargetRow target_;
};

}  // namespace voran
