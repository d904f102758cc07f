#pragma once
// The rules of the component editor without its window: the component table,
// the composition of a component's database entry, the auxiliary variables
// that carry its members' fractions and its heating value, the binding to the
// database and the tables of the Print command. They read and write gTask
// directly, as the editor does.
//
// A database type code is the TYPE of the bound entry as text: "-1" a
// mixture, "0" an entry without member variables or heating value, any other
// value a compound; "" when nothing is bound or the entry was not found.

#include "core/task/task.h"

#include <QString>

namespace voran {

// Columns of the component table.
inline constexpr int kCompName = 0;
inline constexpr int kCompDescription = 1;
inline constexpr int kCompDatabase = 2;
inline constexpr int kCompColumns = 3;
// Columns of the composition table.
inline constexpr int kMemberName = 0;
inline constexpr int kMemberFraction = 1;
inline constexpr int kMemberVariable = 2;
inline constexpr int kMemberColumns = 3;

// True for a type code that takes no member variables and no heating value.
bool TakesNoMemberVariables(const QString& typeCode);

// The task component of that name (any case), 0 when none.
int FindComponentIndex(const QString& name);

// One row per task component (name, description, database name), at least
// one row.
StringTable GetComponentTable();

// The composition rows of a database entry: member name, fraction ("."
// decimal point) and the entry's TYPE; read-only, sorted by member name.
// The empty table of three columns when the entry has none.
StringTable QueryEntryComposition(int id);

// What the editor shows of a component's entry.
struct EntryComposition {
    StringTable table = EmptyStringTable(kMemberColumns);  // member, fraction, variable
    QString typeCode;
    int id = 0;  // the entry's database identifier, 0 when not found
};
// The composition of task component `component` bound to `databaseName`:
// nothing when the index is 0, the name blank or the entry unknown; else the
// entry's rows with the variables of the component's formulas.
EntryComposition LoadEntryComposition(int component, const QString& databaseName);

// Column 2 of the table from the component's CompositionAmount entries (the
// variable names of the members that have one); emptied first.
void AppendCompFormula(const QString& typeCode, int component, StringTable& table);

// The variable names of the component's heating value: one of them is set,
// the higher one when the formula begins with "+".
struct HeatingValueNames {
    QString lower;
    QString higher;
};
HeatingValueNames AppendCHeatFormula(const QString& typeCode, int component);

// Writes the members that have a variable into the component's composition
// entries, in table order; the count is negative for a mixture and the
// entries after the last one are emptied.
void AcceptComposition(const QString& typeCode, int component, StringTable& table);

// Binds the component to the chosen database name ("" unbinds). Another name
// than before empties its composition entries, its count and its heating
// value.
void BindComponent(int component, const QString& databaseName);

// The heating value of the component: the lower or the higher one given by
// the variable; an empty variable empties the heating value.
void SetHeatingValue(int component, const QString& variable, bool higher);

// The stored form of the reference to an auxiliary variable, and the name of
// the variable a stored formula refers to.
QString AuxiliaryReference(const QString& variable);
QString FormulaVariable(const QString& storedFormula);

// What the component editor reads of its controls: the component table of
// the list grid and the captions of its name and database-name columns.
struct ComponentEntries {
    StringTable components = EmptyStringTable(kCompColumns);
    QString nameCaption;
    QString databaseCaption;
};

// Takes the names and descriptions of the entries' table into gTask; the
// count of components is the number of its item rows.
void TakeComponentEntries(const ComponentEntries& entries);
// After an OK that changed the task: the molar masses, database types and
// heats of formation of the components, their property tables and the
// element count are looked up again on next need.
void ForgetComponentProperties();

// The list sheet's table: one row per component with `columns` columns.
StringTable GetCompArray(int columns, const StringTable& table);
// The composition sheet's table: for every bound component its members
// (component, description, member, fraction, variable) and a summary row
// with the sum of the fractions and the heating-value variables (seven
// columns); empty (no table) when the component table is empty.
StringTable GetCompArray2(const StringTable& table);

}  // namespace voran
