#pragma once
// The logic of the import definition editor (frmImp), without widgets: the
// import direction of the definition tabs. Its grids have ten columns (name,
// type, value, maximum error, source, tag, unit, threshold, letter flag,
// reference); here stand the tabs it shows, the writers that put an edited
// definition into the task at once, the choice of a tag from the drop-down,
// the reference button and the checks of OK.
//
// The editor works on gTask directly; the dialog keeps the opening copy and
// puts it back on Cancel. Tables are StringTables: the empty table is one row
// of empty cells.

#include "core/task/task.h"
#include "exchange/definition_tabs.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace voran {

// Columns of both grids: those of every definition grid, then the parts of
// the measurement definition.
namespace ImpCol {
inline constexpr int Name = DefCol::Name;
inline constexpr int Type = DefCol::Type;
inline constexpr int Value = DefCol::Value;
inline constexpr int Error = DefCol::Error;
inline constexpr int Source = DefCol::Place;
inline constexpr int Tag = DefCol::Tag;
inline constexpr int Unit = DefCol::Unit;
inline constexpr int Threshold = 7;
inline constexpr int Flag = 8;
inline constexpr int Reference = 9;
}  // namespace ImpCol

using ImportDefinitionFault = DefinitionTabFault;

class ImportDefinitions : public DefinitionTabs {
public:
    ImportDefinitions();

    // The scope (0 the whole task, 1 a stream, 2 a node, 3 an exchanger) and
    // the item; fills the tabs.
    void Load(int mode, int item) { LoadTabs(mode, item); }

    // ---- Captions --------------------------------------------------------------
    static QString ColumnCaption(Kind kind, int column);
    // Column 0 of the concentration grid is text 126; the others as above.
    static QString ConcColumnCaption(int column);

    // ---- Tables ----------------------------------------------------------------
    // On S: the task has more than one component and a stream that is no
    // energy stream.
    static bool ConcentrationsUsed(Kind kind);
    static void FillConcentrations(int stream, StringTable& table);
    // The concentration rows of the stream can be edited: it is its own
    // composition master and no energy stream.
    static bool IsConcEditable(int stream);

    // ---- Row writers -------------------------------------------------------------
    // The table holds the cell's new text; the column says what reaches the
    // task. False when the task did not take the text of a type, value or
    // error cell.
    static bool CommitRateCell(Kind kind, StringTable& table, int row, int column);
    static bool CommitConcCell(int stream, StringTable& table, int row, int column);
    // What the variable of a concentration row's type, value or error cell
    // holds for that cell (kind None when the cell writes nothing).
    static HeldCell HoldConcCell(int stream, const StringTable& table, int row, int column);
    // Rebuilds the definition from columns 4 to 9: an empty unit becomes the
    // variable's (written into the table), a threshold that is no number is
    // emptied, a flag becomes "L"; empty when the source or tag is empty.
    static void WriteRateImport(Kind kind, StringTable& table, int row);
    static void ClearRateImport(Kind kind, const StringTable& table, int row);
    static void WriteConcImport(int stream, StringTable& table, int row);
    static void ClearConcImport(int stream, const StringTable& table, int row);
    // Writes every concentration row back when the editor leaves the stream
    // (type and value as their typed cells take them; the maximum error by
    // the type the task then holds).
    static void WriteConcArray(int stream, StringTable& table);

    // ---- Tag drop-down and reference button ----------------------------------------
    // The entries of a row's drop-down: its tag, then the tag selected in the
    // tag list when the row has no source, or an empty entry when it has one.
    static QStringList TagEntries(const StringTable& table, int row, const QString& selectedTag);
    // An entry chosen from the drop-down; `source` is the selected source.
    // True when the row changed.
    static bool ChooseRateTag(Kind kind, StringTable& table, int row, const QString& entry,
                              const QString& source);
    static bool ChooseConcTag(int stream, StringTable& table, int row, const QString& entry, const QString& source);
    // The reference chosen for a stream row (name form, "" for none): with a
    // source the definition is rebuilt; without one the stream's definition
    // is "?:?[?]" and the reference in index form, or empty.
    static void SetRateReference(Kind kind, StringTable& table, int row, const QString& reference);

    // ---- OK ------------------------------------------------------------------------
    // The tokens ("[MF<3>]", "[T<2>]") of the variables that definitions
    // refer to, each once.
    static QStringList ReferencedTokens();
    // The message of a failed value (column 2) or max-error (column 3) check.
    static QString GetErrMess(const QString& nameCaption, const QString& columnCaption, int column,
                              const QString& name);
    std::optional<ImportDefinitionFault> Validate() const;
};

}  // namespace voran
