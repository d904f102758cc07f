#pragma once
// The list builders of the item picker: tables of texts indexed (row,
// column) from 0, column 0 an item's ID, column 1 its description, column 2
// (three-column lists) hidden data. A builder that finds nothing gives the
// empty table: one row of its column count whose first cell is empty. Each
// is a function of the current task (gTask), the program's databases and
// settings, with no state of its own. Lists of the task walk its items
// 1..Count; "by name" means ordinal order of the names.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace voran {

// ---- Streams (two columns: name, description) -------------------------------
StringTable ListStreams();                          // every stream, by name
StringTable ListMaterialStreams(bool withStock);    // no heat streams; stock streams only withStock
StringTable ListHeatStreams();
StringTable ListBrineStreams();                     // streams whose salinity can be computed
StringTable ListMassConcentrationStreams();         // own master, mass concentrations
StringTable ListSteamWaterStreams();                // own master, part steam and part water
StringTable ListExchangeHeatStreams();              // heat streams between two heat nodes
// Streams that carry their own composition, except `exclude`, in list order;
// empty for a task with exactly one component.
StringTable ListStreamsWithComponents(int exclude);

// ---- Nodes and reactions ------------------------------------------------------
StringTable ListNodesWithoutHeatNode();   // nodes with streams that are no heat node yet
// Nodes that have no reactor entry yet. A node holds at most one entry, so a
// node with an element-balance entry is left out too.
StringTable ListReactionNodes();
StringTable ListHeatTransferNodes();      // heat nodes with a heat stream and more than one other stream
// One column: the node of every reactor (reactorKind 0) or of the reactors
// that balance through their own reactions (1), in reactor order.
StringTable GetNodeList(int reactorKind);
// Reactions not yet in reactor `reactor` (all of them for reactor <= 0).
StringTable ListReactionsNotInReactor(int reactor);
// The reactions of reactor `reactor`: name and description.
StringTable ListReactorReactions(int reactor);

// ---- Variables -------------------------------------------------------------
StringTable ListTaskHeatFunctions();
// Items of the kind whose upper-cased name matches the upper-cased prefix
// followed by "*" (wildcards inside the prefix act as wildcards).
StringTable ListVariablesByPrefix(Kind kind, const QString& prefix);
// Variables whose type begins with the letter (and every reaction extent);
// column 0 " KIND label ", the kind padded to 4 characters, column 1 the
// description; sorted by column 0.
StringTable ListVariablesWithStatus(const QString& typeLetter);
// The label of a variable as ListVariablesWithStatus shows it.
QString StatusRowLabel(Kind kind, const QString& label);
// Three columns (label, description, observable column): the unmeasured
// variables the last solution determined, sorted by label; the table is left
// as it is without a solution.
void ListComputedVariables(StringTable& table);
// Leaves out rows that hold a reference and the measured auxiliary variables
// generated for the run.
void FilterComputedVariables(StringTable& table);
// The references of the measured variables, without the stream's own one.
StringTable ListMeasuredReferences(int stream);

// ---- Fixed choices (two columns) --------------------------------------------
// The kinds of the variables the task holds; withConcentrations false leaves
// out "C" (the several-items picker has no list of concentrations to average).
StringTable ListTaskVariableKinds(bool withConcentrations);
StringTable ListStrapVariableKinds(bool withEps);
StringTable ListImportVariableKinds();
StringTable ListUnitQuantities(bool withU);
StringTable ListMeasurementTypes();
StringTable ListMeasurementTypesWithZero();
StringTable ListHeatFunctionForms();
StringTable ListFlowBases();
StringTable ListGrossErrorLevels();
StringTable ListWaterKinds();

// ---- User functions and property methods -----------------------------------
StringTable ListPreprocessingFunctions();
StringTable ListPostprocessingFunctions();
StringTable ListUserFunctions();
StringTable ListFunctionsAndWaterMethods();
StringTable ListFunctionsAndMethodsF2();
StringTable ListMethodsF4();

// ---- Sources, targets, history, variants, files, printers -------------------

// One registered data source or export target as the lists show it.
struct SourceEntry {
    QString Id;
    QString KindText;  // the text of the source kind
    int Kind = 0;
    int Format = 0;
    int TimeBasis = 0;
    QString Server;    // server name (SQL Server sources)
};
// The description of a source or target row: its kind text, "    (", the
// format or time-basis text and ")".
QString SourceDescription(const SourceEntry& entry);

// What the lists read of neighbouring subsystems. A subsystem that is built
// installs its reader; until then the reader is empty and so is its list.
struct SelectionSources {
    std::function<QList<SourceEntry>()> sources;               // every registered source, by ID
    // the sources whose kind is one of a comma-separated list of source kind codes ("SQL,PGS")
    std::function<QList<SourceEntry>(const QString& sourceKinds)> sourcesOfKind;
    std::function<QList<SourceEntry>()> targets;
    std::function<QStringList(const QString& sourceId)> cachedTags;
    // The unit a source gives for one of its tags, and the tag's value now;
    // empty, or no value, when the source cannot tell.
    std::function<QString(const QString& sourceId, const QString& tag)> tagUnit;
    std::function<std::optional<double>(const QString& sourceId, const QString& tag)> tagValue;
    std::function<StringTable()> historyTasks;                 // task name, description
    std::function<StringTable(const QString& pattern)> simulationCases;  // name, description
    std::function<QStringList()> printers;
};
SelectionSources& selectionSources();

StringTable ListSourceIds();                         // one column
StringTable ListSqlServerSources(const QString& sourceKinds);
StringTable ListSources();
StringTable ListTargets();
StringTable ListUsedSources();                       // one column: sources the task's definitions name
StringTable ListCachedSourceTags(const QString& sourceId);
StringTable ListHistoryTasks();
StringTable ListPrinters();                          // one column
// The task's variants (ID, description); withBaseTask puts "0", the base
// task, first and keeps three columns.
StringTable ListVariants(bool withBaseTask);
// First "<n>" for a new case, n the highest number of the task's case files
// (".CFG") + 1; then the task's simulation cases.
StringTable ListSimulationChoices();
// The lines of CONF/VORAN.QIR after a first empty row, one column.
StringTable ListWhatIfTasks();

// ---- List-view sizing (heights in twips) ------------------------------------
// itemHeight: the height of the list's first item (255 for a list without items).
int ListViewHeightForRows(int itemHeight, int rows);
int ListViewRowsForHeight(int itemHeight, int height);

}  // namespace voran
