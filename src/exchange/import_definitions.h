#pragma once
// The logic of the import definition editor (frmImp), without widgets: which
// tabs the whole task, a stream, a node or an exchanger shows, the grid
// tables of a tab (ten columns: name, type, value, maximum error, source,
// tag, unit, threshold, letter flag, reference), the writers that put an
// edited row into the task at once, the choice of a tag from the drop-down,
// the reference button and the checks of OK.
//
// The editor works on gTask directly; the dialog keeps the opening copy and
// puts it back on Cancel. Tables are StringTables: the empty table is one row
// of empty cells.

#include "core/task/string_table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// Columns of both grids.
namespace ImpCol {
inline constexpr int Name = 0;
inline constexpr int Type = 1;
inline constexpr int Value = 2;
inline constexpr int Error = 3;
inline constexpr int Source = 4;
inline constexpr int Tag = 5;
inline constexpr int Unit = 6;
inline constexpr int Threshold = 7;
inline constexpr int Flag = 8;
inline constexpr int Reference = 9;
}  // namespace ImpCol

// The first row OK stops at: the tab, the row of the variable grid, the row
// of the concentration grid (-1 for a variable-grid fault), the column and
// the message.
struct ImportDefinitionFault {
    int tab = -1;
    int row = -1;
    int secondRow = -1;
    int column = -1;
    QString message;
};

class ImportDefinitions {
public:
    // The scope (0 the whole task, 1 a stream, 2 a node, 3 an exchanger) and
    // the item; fills the tabs.
    void Load(int mode, int item);
    int mode() const { return mode_; }
    int item() const { return item_; }

    // ---- Tabs ----------------------------------------------------------------
    const QStringList& tabs() const { return tabs_; }
    // "&n: " with the stream quantities that occur (S), else the kind and
    // its unit in brackets.
    QString TabCaption(int tab) const;
    QString TabToolTip(int tab) const;
    // The tab of the requested kind when its list has items, else the first.
    int InitialTab(const QString& requested) const;
    // The task holds at most one item (streams, components and variables).
    static bool HasTooFewItems();

    // ---- Captions --------------------------------------------------------------
    static QString ColumnCaption(const QString& kind, int column);
    // Column 0 of the concentration grid is text 126; the others as above.
    static QString ConcColumnCaption(int column);

    // ---- Tables ----------------------------------------------------------------
    // On S: the task has more than one component and fewer energy streams
    // than streams.
    static bool ConcentrationsUsed(const QString& kind);
    void FillRates(const QString& kind, StringTable& table) const;
    static void FillConcentrations(int stream, StringTable& table);
    // The variable (kind's list) or component of a row; 0 when none.
    static int RowVariable(const QString& kind, const StringTable& table, int row);
    static int RowComponent(const StringTable& table, int row);
    static bool IsEnergyStream(int stream);
    // The concentration rows of the stream can be edited: it is its own
    // composition master and no energy stream.
    static bool IsConcEditable(int stream);

    // ---- Row writers -------------------------------------------------------------
    // The table holds the cell's new text; the column says what reaches the task.
    static void CommitRateCell(const QString& kind, StringTable& table, int row, int column);
    static void CommitConcCell(int stream, StringTable& table, int row, int column);
    static void WriteRateType(const QString& kind, const StringTable& table, int row);
    static void WriteRateValue(const QString& kind, const StringTable& table, int row);
    static void WriteRateError(const QString& kind, const StringTable& table, int row);
    // Rebuilds the definition from columns 4 to 9: an empty unit becomes the
    // variable's (written into the table), a threshold that is no number is
    // emptied, a flag becomes "L"; empty when the source or tag is empty.
    static void WriteRateImport(const QString& kind, StringTable& table, int row);
    static void ClearRateImport(const QString& kind, const StringTable& table, int row);
    static void WriteConcType(int stream, const StringTable& table, int row);
    static void WriteConcValue(int stream, const StringTable& table, int row);
    static void WriteConcError(int stream, const StringTable& table, int row);
    static void WriteConcImport(int stream, StringTable& table, int row);
    static void ClearConcImport(int stream, const StringTable& table, int row);
    // Writes every concentration row back when the editor leaves the stream.
    static void WriteConcArray(int stream, StringTable& table);

    // ---- Tag drop-down and reference button ----------------------------------------
    // The entries of a row's drop-down: its tag, then the tag selected in the
    // tag list when the row has no source, or an empty entry when it has one.
    static QStringList TagEntries(const StringTable& table, int row, const QString& selectedTag);
    // An entry chosen from the drop-down; `source` is the selected source.
    // True when the row changed.
    static bool ChooseRateTag(const QString& kind, StringTable& table, int row, const QString& entry,
                              const QString& source);
    static bool ChooseConcTag(int stream, StringTable& table, int row, const QString& entry, const QString& source);
    // The reference chosen for a stream row (name form, "" for none): with a
    // source the definition is rebuilt; without one the stream's definition
    // is "?:?[?]" and the reference in index form, or empty.
    static void SetRateReference(const QString& kind, StringTable& table, int row, const QString& reference);

    // ---- OK ------------------------------------------------------------------------
    // The tokens ("[MF<3>]", "[T<2>]") of the variables that definitions
    // refer to, each once.
    static QStringList ReferencedTokens();
    // The message of a failed value (column 2) or max-error (column 3) check.
    static QString GetErrMess(const QString& nameCaption, const QString& columnCaption, int column,
                              const QString& name);
    std::optional<ImportDefinitionFault> Validate() const;

private:
    bool kindHasItems(const QString& kind) const;

    int mode_ = 0;
    int item_ = 0;
    QStringList tabs_;
};

}  // namespace voran
