#pragma once
// The task record: the in-memory form of one task, everything its task file
// stores and everything a calculation adds to it.
//
// Every list is a Count, an AllocCount and parallel arrays indexed
// 0..AllocCount; item i lives at index i of every array of its list
// (1 <= i <= Count). Index 0 holds no item, except node 0, the environment.
// References between lists are item numbers, 0 meaning "none". A negative
// number in an enthalpy-function column names a built-in property method.
//
// The record is a value: assigning it copies every text and array. Arrays are
// implicitly shared, so a whole copy is cheap and the copies share nothing as
// soon as either is written. Counts are int in memory; the capacity limits
// (gLimits) keep them within what the task file stores.

#include "core/task/missing_value.h"
#include "core/task/node_table.h"
#include "core/task/table.h"

#include <QList>
#include <QString>

namespace voran {

// Unit texts of the task as the user chose them; empty = not set.
struct TaskUnits {
    QString FlowRate;
    QString Concentration;
    QString Temperature;
    QString Pressure;
    QString Wetness;
    QString Energy;
    QString SpecificEnergy;
    QString Length;
    QString Volume;
    QString Density;
    QString Viscosity;
    QString Htc;
    QString Mass;
    QString Amount;
    QString Count;

    bool operator==(const TaskUnits&) const = default;
};

// Streams and the variables of kinds T, P, X, EPS and V.
struct VariableList {
    int Count = 0;
    int AllocCount = -1;          // count the arrays were sized for; -1 after clearing
    QList<QString> Name;          // looked up without regard to case, first match
    QList<QString> Description;
    QList<QString> Type;          // "M", "N", "F", "Z"; after a run "MC", "MN", "NO", "NN"
    QList<double> MeasuredValue;  // in task units; start value when not measured
    QList<double> CalculatedValue;
    QList<double> MaxError;       // >= 0 absolute; -p relative, p percent
    QList<double> CalculatedError;
    QList<QString> Source;        // measurement definition
    QList<QString> ExportTag;
    QList<QString> ValueText;     // typed value text, e.g. "M:12.5:.3[T/H]"
    QList<QString> Comment;

    bool operator==(const VariableList&) const = default;
};

// Element of the per-stream property arrays; moved as a whole with its stream.
struct StreamProperty {
    double Value = 0;       // a fixed value
    int Variable = 0;       // the task variable or function that gives it
    int Equation = 0;       // the user function that gives it; 0 = none
    int Defined = 0;
    double LegacyValue = 0;
    int LegacyType = 0;

    bool operator==(const StreamProperty&) const = default;
};

struct ComponentList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Name;
    QList<QString> Description;
    QList<QString> DatabaseName;   // name in the chemical components database
    QList<int> DatabaseId;
    QList<int> DatabaseType;
    QList<double> MolarMass;
    QList<double> FormationHeat;
    int PropertiesLoaded = 0;
    QList<int> CompositionCount;   // negative: a mixture of |n| entries
    QList<QString> HeatingValue;   // "" or "[V<...", "+[V<..." reference
    // (stream, component); a stream's concentrations live at the row of its Master.
    Table2D<QString> ConcType;
    Table2D<double> ConcMeasured;
    Table2D<double> ConcCalculated;
    Table2D<double> ConcMaxError;
    Table2D<double> ConcCalculatedError;
    Table2D<QString> ConcSource;
    Table2D<QString> ConcExportTag;
    Table2D<QString> ConcValueText;
    Table2D<QString> ConcComment;
    // (component, 0..k), k the largest |CompositionCount|.
    Table2D<QString> CompositionName;
    Table2D<QString> CompositionAmount;

    bool operator==(const ComponentList&) const = default;
};

struct NodeList {
    int Count = 0;                 // node 0 (environment) is not counted
    int AllocCount = -1;
    QList<QString> Id;
    QList<QString> FullName;
    QList<int> StreamCount;        // 0..Count
    NodeTable Streams;             // (node, 0..k): +s entering, -s leaving; column 0 a mark
    int HydraulicCount = 0;
    QList<int> Hydraulic;
    QList<int> Balancing;
    QList<double> Elevation;
    QList<int> PressureVar;
    NodeTable AdjacentNodes;       // (0..MaxNodes, 0..k): node at the other end
    QList<int> Symbol;

    bool operator==(const NodeList&) const = default;
};

// Columns of HotIn, HotOut, ColdIn, ColdOut and of HeatNodes.StreamVars.
enum EndColumn : int {
    kEndFunction = 0,      // enthalpy function (negative = built-in method)
    kEndTemperature = 1,   // T variable
    kEndPressure = 2,      // P variable
    kEndWetness = 3,       // X variable
    kEndGeneratedWetness = 4,
};

struct ExchangerList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Id;
    QList<QString> Description;
    QList<double> Area;
    QList<int> TubePasses;
    QList<int> Balancing;
    QList<int> ColdStream;
    QList<int> HotStream;
    Table2D<int> HotIn;    // (exchanger, 0..4), columns EndColumn
    Table2D<int> HotOut;
    Table2D<int> ColdIn;
    Table2D<int> ColdOut;
    QList<double> HotHeatFlow;
    QList<double> ColdHeatFlow;
    QList<double> HeatDuty;
    QList<double> Lmtd;
    QList<double> Htc;
    QList<QString> HeatDutyTag;
    QList<QString> HtcTag;

    bool operator==(const ExchangerList&) const = default;
};

struct HeatNodeList {
    int Count = 0;
    int AllocCount = -1;
    QList<int> Node;
    // (heat node, position k in the node's stream list, 0..4), columns EndColumn
    // (column 4 unused); energy streams carry no data.
    Table3D<int> StreamVars;

    bool operator==(const HeatNodeList&) const = default;
};

struct ReactionList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Name;
    QList<QString> Description;
    QList<double> Heat;
    QList<int> HeatVar;
    Table2D<double> Coef;    // (reaction, component) stoichiometric coefficients
    Table2D<int> CoefVar;    // (reaction, component) variables that give them

    bool operator==(const ReactionList&) const = default;
};

struct ReactorList {
    int Count = 0;
    int AllocCount = -1;
    QList<int> Node;
    QList<int> InvariantBalance;   // 1: element balance, no reactions
    QList<int> ReactionCount;
    QList<int> DatabaseHeat;
    Table2D<int> Reactions;        // (reactor, 0..Reactions.Count) at 1..ReactionCount
    Table2D<double> Extent;
    Table2D<QString> ExtentTag;

    bool operator==(const ReactorList&) const = default;
};

struct HeatFunctionList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Name;
    QList<QString> Description;
    Table2D<double> Coef;     // (function, 0..4)
    Table2D<int> CoefVar;     // (function, 0..4)

    bool operator==(const HeatFunctionList&) const = default;
};

// Values of EquationList::Kind.
enum EquationKind : int {
    kEquationPreprocessingUnused = -1,
    kEquationPreprocessing = 0,
    kEquationBalance = 1,
    kEquationBalanceUnused = 2,
    kEquationPostprocessing = 3,
};

struct EquationList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Name;
    QList<QString> Description;
    QList<QString> Code;   // equation text in stored form
    QList<int> Kind;       // EquationKind

    bool operator==(const EquationList&) const = default;
};

struct CommentList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Text;

    bool operator==(const CommentList&) const = default;
};

// Read only from old task files; never sized or cleared with the other lists.
struct LegacyBlockList {
    int Count = 0;
    QList<int> EndIndex;

    bool operator==(const LegacyBlockList&) const = default;
};

// Columns of GroupList::Members.
enum GroupColumn : int { kGroupKind = 0, kGroupIndex = 1, kGroupSubIndex = 2 };

struct GroupList {
    int Count = 0;
    int AllocCount = -1;
    QList<QString> Name;
    // (group, 0..MaxGroupRows, 0..2): rows 1.. hold one member each, ending at
    // the first empty row; kind code, index, second index as decimal texts.
    Table3D<QString> Members;

    bool operator==(const GroupList&) const = default;
};

struct VariantInfo {
    int Id = 0;   // variant held; 0 = the task itself
    int CalculatedVariant = 0;
    QString Description;
    int Param = 0;
    int Spare = 0;

    bool operator==(const VariantInfo&) const = default;
};

struct DeletedVariable {
    QString Kind;  // kind code under which the variable was stored
    int Index = 0;
    int SubIndex = 0;

    bool operator==(const DeletedVariable&) const = default;
};

struct TaskModel {
    QString Title;
    TaskUnits Units;
    ComponentList Components;
    VariableList Temperatures;   // kind T
    VariableList Pressures;      // kind P
    VariableList Wetnesses;      // kind X
    VariableList Roughnesses;    // kind EPS
    VariableList Auxiliaries;    // kind V
    int GeneratedEquationCount = 0;  // in slots after Equations.Count
    int GeneratedWetnessCount = 0;   // in slots after Wetnesses.Count
    double AtmPressure = 0;          // Pa

    // Streams, kind S, and their per-stream arrays (0..Streams.AllocCount).
    VariableList Streams;
    QList<int> FromNode;             // 0 = environment
    QList<int> ToNode;
    QList<int> Master;               // own number when it has its own composition
    QList<int> DependantCount;
    QList<StreamProperty> Diameter;
    QList<StreamProperty> Density;
    QList<StreamProperty> Viscosity;
    QList<StreamProperty> LegacyProperty;
    QList<StreamProperty> PropertyModel;     // Variable = built-in method number, 0 none
    QList<StreamProperty> ModelTemperature;  // Variable = T variable
    QList<StreamProperty> ModelPressure;     // Variable = P variable
    QList<StreamProperty> ModelWetness;      // Variable = X variable
    QList<StreamProperty> FlowPreproc;       // Equation = pre-processing function
    Table2D<int> ConcPreproc;                // (stream, component)
    QList<int> TemperaturePreproc;
    QList<int> PressurePreproc;
    QList<int> WetnessPreproc;
    QList<int> RoughnessPreproc;
    QList<int> AuxiliaryPreproc;
    QList<int> LiquidWater;                  // X variable; 0 = none
    QList<QString> SaturatedSteam;           // "S" or ""
    int HydraulicCount = 0;
    QList<int> Hydraulic;
    QList<int> PumpCount;
    Table2D<double> PumpCoef;                // (stream, 0..4): c0..c3, column 4 unused
    QList<double> PipeLength;
    QList<double> PipeDiameter;
    QList<int> PipeRoughness;                // EPS variable
    QList<int> Reduction;
    QList<int> PipeTemperature1;
    QList<int> PipeTemperature2;
    int EnergyCount = 0;
    QList<int> Energy;                       // 1: value is a heat flow (HF)
    int StockCount = 0;                      // without opening-stock companions
    QList<int> Stock;                        // 1: value is an amount (M)
    QList<int> FlowBasis;                    // 0 mass, 1 mole, 2 volume, 3 normal volume, 4 count
    QList<int> ConcBasis;                    // 0, 1, 2; 10, 11, 12 for a gas; read at Master

    NodeList Nodes;
    ExchangerList Exchangers;
    HeatNodeList HeatNodes;
    ReactionList Reactions;
    ReactorList Reactors;
    HeatFunctionList HeatFunctions;
    CommentList Comments;
    LegacyBlockList LegacyBlocks;
    EquationList Equations;
    GroupList Groups;
    GroupList YieldGroups;

    QString Target;
    QString QminTag;
    QString BalanceEnd;              // "dd.mm.yyyy hh:nn"
    int BalancingPeriod = 0;         // minutes
    QString StartingHour;
    QList<int> OutOfExport;          // 0..13
    QList<int> OutOfExportValues;    // 0..3
    QString BalanceStart;
    int BalanceBasis = 0;
    double PeriodFactor = 0;
    int ExchangerColor = 0;
    int NodeColor = 0;
    int CommentColor = 0;
    QList<int> StreamColor;
    QList<DeletedVariable> DeletedVariables;  // index 0 holds no entry
    VariantInfo Variant;
    int Solved = 0;                  // -1: holds the results of a successful run
    int InternalUnits = 0;           // -1: values are in internal units

    bool operator==(const TaskModel&) const = default;
};

// Name of node 0 in an opened or new task.
inline constexpr char kEnvironmentNodeName[] = "ENVIRON";
// Marker of an opening-stock companion's name.
inline constexpr char kStockCompanionMarker[] = "&PZ";

// The current task.
extern TaskModel gTask;
// An empty record, never written: assign it to empty a copy.
extern const TaskModel gTaskEmpty;
// Whole copies of the task beside gTask.
extern TaskModel gTaskSaved;           // as opened or last saved
extern TaskModel gTaskSolved;          // last solution in task units
extern TaskModel gTaskSolvedInternal;  // last solution in internal units
extern TaskModel gTaskResults;         // results of the last run
extern TaskModel gTaskBeforeCalc;      // before a what-if, sensitivity or variant run
extern TaskModel gVariantResult;       // last calculated variant
extern TaskModel gVariantMerged;       // working copy of a variant being saved
extern TaskModel gVariantLoaded;       // variant as opened or last saved
// Saved and restored as one set around simulation and what-if work.
extern TaskModel gSnapTask;
extern TaskModel gSnapSolved;
extern TaskModel gSnapSolvedInternal;
extern TaskModel gSnapSaved;
extern TaskModel gSnapResults;
// Solved concentrations converted into the result basis, and its empty twin.
extern ComponentList gComponentsResultBasis;
extern const ComponentList gComponentsEmpty;

}  // namespace voran
