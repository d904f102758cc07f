#pragma once
// Layouts of every table the program creates in its own database files. They
// are file formats: other installations and other subsystems address the
// columns by these names. Text columns compare without regard to letter case
// (as the old engine did) and refuse texts longer than their width; the
// columns of a table's unique key LINE_ID refuse Null.

#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

enum class ColumnKind { Text, Short, Long, Double, Date, Counter, Binary };

// The width of the name columns QNM and CNM of the variants file.
inline constexpr int kVariantNameWidth = 64;
// The widths of NAME and DESCR of the what-if tables INPUTS and OUTPUTS: a
// concentration is named by its component and its stream, and descriptions
// are kept whole.
inline constexpr int kWhatIfNameWidth = kVariantNameWidth;
inline constexpr int kWhatIfDescriptionWidth = 255;

struct ColumnDef {
    const char* name;
    ColumnKind kind;
    int width = 0;          // text(n)
    bool notNull = false;
    const char* primaryKeyConstraint = nullptr;  // column constraint name
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    QStringList lineId = {};                    // columns of the unique index LINE_ID
    const char* primaryKeyName = nullptr;  // table constraint PRIMARY KEY
    QStringList primaryKey = {};
    // Names looked up without regard to letter case (beyond ASCII too): each
    // is stored beside its folded key (FoldedKeyColumn), kept by triggers.
    QStringList foldedKeys = {};
};

// The definition of a table the program creates; nullptr for any other name
// (case-insensitive).
const TableDef* FindTableDef(const QString& table);
// Every table of this kind, in the order of the files.
const std::vector<TableDef>& AllTableDefs();

// The body of the CREATE TABLE statement (column definitions and table
// constraints joined by ","); beeps and gives "" for an unknown table.
QString GetTableColumns(const QString& table);
// The columns of the table's unique index LINE_ID joined by ",", or "".
QString GetLineIdColumns(const QString& table);
// The name under which a table's LINE_ID index is created (index names are
// per file, so each carries its table's name).
QString LineIdIndexName(const QString& table);
// The definition text of one column, as ALTER TABLE ADD COLUMN takes it, for
// a type word ("TEXT", "SHORT", "DOUBLE", ...) and a width.
QString ColumnDefinition(const QString& column, const QString& typeWord, int size);

// The column holding the folded key of a looked-up name column: NAME_KEY.
QString FoldedKeyColumn(const QString& column);
// The key a name is found by: the name case-folded (QString::toCaseFolded), as
// the database function casefold() computes it for stored names.
QString FoldedKey(const QString& name);
// The columns of the table's unique key (LINE_ID, else its primary key) with
// every folded name replaced by its key column; "" when it has no such key.
QStringList FoldedUniqueColumns(const TableDef& def);

// The template file of a table (in CONF), "" when it has none.
QString TemplateNameOf(const QString& table);

}  // namespace voran
