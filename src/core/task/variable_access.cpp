#include "core/task/variable_access.h"

#include "core/messages/message_service.h"
#include "core/task/index_check.h"
#include "core/task/kind_codes.h"
#include "core/task/property_methods.h"
#include "core/task/result_codes.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_queries.h"
#include "core/task/task_services.h"
#include "core/util/text_basics.h"

#include <QRegularExpression>

#include <utility>

namespace voran {

namespace {

// The variable list that a kind addresses by item in a record (the task or
// a copy of it), or nullptr.
template <typename Model>
auto ListIn(Model& t, Kind k) -> decltype(&t.Streams)
{
    switch (k) {
    case Kind::S: case Kind::MF: case Kind::HF: case Kind::M: case Kind::MW:
        return &t.Streams;
    case Kind::T: case Kind::SP: case Kind::Amp: case Kind::Tilde:
        return &t.Temperatures;
    case Kind::P: case Kind::ST:
        return &t.Pressures;
    case Kind::X:
        return &t.Wetnesses;
    case Kind::EPS:
        return &t.Roughnesses;
    case Kind::V: case Kind::At:
        return &t.Auxiliaries;
    default:
        return nullptr;
    }
}

// The lists addressed through the user's fields (name, description, type,
// maximum error): streams and T, P, X, EPS, V.
template <typename Model>
auto UserListIn(Model& t, Kind k) -> decltype(&t.Streams)
{
    return IsStreamKind(k) || k == Kind::T || k == Kind::P || k == Kind::X || k == Kind::EPS || k == Kind::V
               ? ListIn(t, k)
               : nullptr;
}

// The lists whose values the value-only kinds (SP, "&", "~", ST, MW, "@") reach.
template <typename Model>
auto ValueListIn(Model& t, Kind k) -> decltype(&t.Streams)
{
    return ListIn(t, k);
}

// A cell of a concentration table at the master row of stream `first`.
template <typename T>
T* ConcCell(Table2D<T>& table, int first, int second, const char* procedure,
            const decltype(TaskModel::Master)& master)
{
    const int row = ValueAt(master, first);
    if (first < 0 || first >= master.size() || !table.Contains(row, second)) {
        ReportItemIndexError(procedure, QStringLiteral("C"), first, second);
        return nullptr;
    }
    return &table(row, second);
}

// The same cell for reading: a table that shares its data with a copy of
// the task (a solved record) is not copied. The master rows are the task's
// or those of the record the table belongs to.
template <typename T>
const T* ConcCell(const Table2D<T>& table, int first, int second, const char* procedure,
                  const decltype(TaskModel::Master)& master)
{
    const int row = ValueAt(master, first);
    if (first < 0 || first >= master.size() || !table.Contains(row, second)) {
        ReportItemIndexError(procedure, QStringLiteral("C"), first, second);
        return nullptr;
    }
    return &table(row, second);
}

// A numeric write of C takes effect only at a stream that is its own master.
bool IsOwnMaster(const TaskModel& t, int stream)
{
    return stream >= 0 && stream < t.Master.size() && t.Master.at(stream) == stream;
}

// A numeric write of C, at the row of a stream that is its own master only.
void WriteConcentration(TaskModel& t, Table2D<double> ComponentList::*field, int first, int second, double value,
                        const char* procedure)
{
    if (IsOwnMaster(t, first))
        if (double* p = ConcCell(t.Components.*field, first, second, procedure, t.Master))
            *p = value;
}

template <typename T>
T* Slot(QList<T>& a, int i, const char* procedure)
{
    return CheckIndex(a, i, procedure, QStringLiteral("item")) ? &a[i] : nullptr;
}

// Reads without detaching a list shared with a copy of the task.
template <typename T>
T Read(const QList<T>& a, int i, const char* procedure)
{
    return CheckIndex(a, i, procedure, QStringLiteral("item")) ? a.at(i) : T{};
}

template <typename T>
void Write(QList<T>& a, int i, const T& value, const char* procedure)
{
    if (T* p = Slot(a, i, procedure))
        *p = value;
}

// The reaction number at position `second` of reactor `first`; -1 (a number
// that no list holds) when the position lies outside the table.
int ReactionOfReactor(const TaskModel& t, int first, int second)
{
    const Table2D<int>& r = t.Reactors.Reactions;
    return r.Contains(first, second) ? r(first, second) : -1;
}

// The node of reactor `first`; -1 when there is no such reactor.
int ReactorNode(const TaskModel& t, int first)
{
    const QList<int>& nodes = t.Reactors.Node;
    return first >= 0 && first < nodes.size() ? nodes.at(first) : -1;
}

// The catalogue of built-in methods of kind F2, F3 or F4, or nullptr.
PropertyMethodCatalogue* MethodsOf(Kind k)
{
    if (k != Kind::F2 && k != Kind::F3 && k != Kind::F4)
        return nullptr;
    EnsurePropertyMethods();
    return k == Kind::F2 ? &gMethodsF2 : k == Kind::F3 ? &gMethodsF3 : &gMethodsF4;
}

// The first method whose name matches `name`; a name without an argument
// list matches any argument list.
int FindMethod(const PropertyMethodCatalogue& methods, const QString& name)
{
    static const QRegularExpression withArguments(QStringLiteral("^.*\\(.*\\)$"));
    const QString pattern = withArguments.match(name).hasMatch() ? name : name + QStringLiteral("*(*)");
    for (int i = 1; i <= methods.Count && i < methods.Names.size(); ++i)
        if (MatchesWildcardNoCase(methods.Names.at(i), pattern))
            return i;
    return 0;
}

int FindName(const QList<QString>& names, const QString& name, int from = 1)
{
    for (int i = from; i < names.size(); ++i)
        if (EqualsIgnoreCase(names.at(i), name))
            return i;
    return 0;
}

}  // namespace

int FindVariableIndex(Kind k, const QString& name, const QString& secondName)
{
    return FindVariableIndex(gTask, k, name, secondName);
}

int FindVariableIndex(const TaskModel& t, Kind k, const QString& name, const QString& secondName)
{
    if (const VariableList* list = ListIn(t, k))
        return FindName(list->Name, name);
    switch (k) {
    case Kind::C: return FindName(t.Components.Name, secondName);
    case Kind::MWC: return FindName(t.Components.Name, name);
    case Kind::E: case Kind::Q: case Kind::HTC: return FindName(t.Exchangers.Id, name);
    case Kind::N: case Kind::IMB: return FindName(t.Nodes.Id, name);
    case Kind::RN: return FindReactorByNode(t, name);
    case Kind::NR: case Kind::RE: return FindReactionOfReactor(t, FindReactorByNode(t, name), secondName);
    case Kind::R: return FindName(t.Reactions.Name, name);
    case Kind::F: return FindName(t.HeatFunctions.Name, name);
    case Kind::UE: case Kind::UDE: case Kind::UF: return FindName(t.Equations.Name, name);
    case Kind::F2: case Kind::F3: case Kind::F4: return FindMethod(*MethodsOf(k), name);
    case Kind::QMIN: return FindResultCode(name);
    case Kind::Hash: Beep(); return 0;
    default: return 0;
    }
}

QString GetVariableName(Kind k, int first, int second)
{
    return GetVariableName(gTask, k, first, second);
}

QString GetVariableName(const TaskModel& t, Kind k, int first, int second)
{
    constexpr const char* proc = "GetVariableName";
    if (const VariableList* list = ListIn(t, k))
        return Read(list->Name, first, proc);
    switch (k) {
    case Kind::C: return Read(t.Components.Name, second, proc);
    case Kind::MWC: return Read(t.Components.Name, first, proc);
    case Kind::E: case Kind::Q: case Kind::HTC: return Read(t.Exchangers.Id, first, proc);
    case Kind::N: return Read(t.Nodes.Id, first, proc);
    case Kind::RN: return Read(t.Nodes.Id, ReactorNode(t, first), proc);
    case Kind::R: return Read(t.Reactions.Name, first, proc);
    case Kind::NR: case Kind::RE: return Read(t.Reactions.Name, ReactionOfReactor(t, first, second), proc);
    case Kind::F: return Read(t.HeatFunctions.Name, first, proc);
    case Kind::UE: case Kind::UDE: case Kind::UF: return Read(t.Equations.Name, first, proc);
    case Kind::F2: case Kind::F3: case Kind::F4: return MethodsOf(k)->Names.value(first);
    case Kind::QMIN: {
        int position = 0;
        return GetResultCode(first, position);
    }
    case Kind::Hash: Beep(); return QString();
    default: return QString();
    }
}

void SetVariableName(Kind k, int first, int second, const QString& name)
{
    constexpr const char* proc = "SetVariableName";
    TaskModel& t = gTask;
    if (VariableList* list = UserListIn(t, k))
        return Write(list->Name, first, name, proc);
    switch (k) {
    case Kind::C: return Write(t.Components.Name, second, name, proc);
    case Kind::E: case Kind::Q: case Kind::HTC: return Write(t.Exchangers.Id, first, name, proc);
    case Kind::N: return Write(t.Nodes.Id, first, name, proc);
    case Kind::RN: return Write(t.Nodes.Id, ReactorNode(t, first), name, proc);
    case Kind::R: return Write(t.Reactions.Name, first, name, proc);
    case Kind::NR: case Kind::RE: return Write(t.Reactions.Name, ReactionOfReactor(t, first, second), name, proc);
    case Kind::F: return Write(t.HeatFunctions.Name, first, name, proc);
    case Kind::UE: case Kind::UDE: case Kind::UF: return Write(t.Equations.Name, first, name, proc);
    case Kind::F2: case Kind::F3: {
        PropertyMethodCatalogue* m = MethodsOf(k);
        if (first >= 0 && first < m->Names.size())
            m->Names[first] = name;
        return;
    }
    case Kind::SRC:
        if (taskServices().RenameSource)
            taskServices().RenameSource(first, name);
        return;
    default: return;
    }
}

QString GetVariableText(Kind k, int first, int second)
{
    constexpr const char* proc = "GetVariableText";
    TaskModel& t = gTask;
    if (VariableList* list = UserListIn(t, k))
        return Read(list->Description, first, proc);
    switch (k) {
    case Kind::C: return Read(t.Components.Description, second, proc);
    case Kind::E: case Kind::Q: case Kind::HTC: return Read(t.Exchangers.Description, first, proc);
    case Kind::N: return Read(t.Nodes.FullName, first, proc);
    case Kind::RN: return Read(t.Nodes.FullName, ReactorNode(t, first), proc);
    case Kind::R: return Read(t.Reactions.Description, first, proc);
    case Kind::NR: case Kind::RE:
        return Read(t.Reactions.Description, ReactionOfReactor(t, first, second), proc);
    case Kind::F: return Read(t.HeatFunctions.Description, first, proc);
    case Kind::UE: case Kind::UDE: case Kind::UF: return Read(t.Equations.Description, first, proc);
    case Kind::F2: case Kind::F3: return MethodsOf(k)->Descriptions.value(first);
    default: return QString();
    }
}

double GetMeasuredValue(Kind k, int first, int second)
{
    return GetMeasuredValue(gTask, k, first, second);
}

double GetMeasuredValue(const TaskModel& t, Kind k, int first, int second)
{
    constexpr const char* proc = "GetMeasuredValue";
    if (const VariableList* list = ValueListIn(t, k))
        return Read(list->MeasuredValue, first, proc);
    switch (k) {
    case Kind::C: {
        const double* p = ConcCell(t.Components.ConcMeasured, first, second, proc, t.Master);
        return p ? *p : 0;
    }
    case Kind::UE: case Kind::UDE: case Kind::UF: return Read(t.Equations.Kind, first, proc);
    case Kind::Hash: Beep(); return 0;
    default: return 0;
    }
}

void SetMeasuredValue(Kind k, int first, int second, double value)
{
    SetMeasuredValue(gTask, k, first, second, value);
}

void SetMeasuredValue(TaskModel& t, Kind k, int first, int second, double value)
{
    constexpr const char* proc = "SetMeasuredValue";
    if (VariableList* list = ValueListIn(t, k))
        return Write(list->MeasuredValue, first, value, proc);
    switch (k) {
    case Kind::C:
        WriteConcentration(t, &ComponentList::ConcMeasured, first, second, value, proc);
        return;
    case Kind::UDE: return Write(t.Equations.Kind, first, static_cast<int>(std::nearbyint(value)), proc);
    case Kind::Hash: Beep(); return;
    default: return;
    }
}

double GetReconciledValue(Kind k, int first, int second)
{
    return GetReconciledValue(gTask, k, first, second);
}

double GetReconciledValue(const TaskModel& t, Kind k, int first, int second)
{
    constexpr const char* proc = "GetReconciledValue";
    if (const VariableList* list = ValueListIn(t, k))
        return Read(list->CalculatedValue, first, proc);
    switch (k) {
    case Kind::C: {
        const double* p = ConcCell(t.Components.ConcCalculated, first, second, proc, t.Master);
        return p ? *p : 0;
    }
    case Kind::E: case Kind::Q: return Read(t.Exchangers.HeatDuty, first, proc);
    case Kind::HTC: return Read(t.Exchangers.Htc, first, proc);
    case Kind::NR: case Kind::RE: return t.Reactors.Extent.At(first, second);
    case Kind::UE: case Kind::UDE: case Kind::UF: return Read(t.Equations.Kind, first, proc);
    case Kind::QMIN: return taskServices().RunQuality ? taskServices().RunQuality() : 0;
    case Kind::Hash: Beep(); return 0;
    default: return 0;
    }
}

namespace {

// The results a run writes beside the variables: the heat duty (E, Q) and the
// heat-transfer coefficient (HTC) of an exchanger, the extent of a reaction
// at a reaction node (NR, RE). Other kinds are left alone.
void WriteRunResult(TaskModel& t, Kind k, int first, int second, double value, const char* proc)
{
    switch (k) {
    case Kind::E: case Kind::Q: return Write(t.Exchangers.HeatDuty, first, value, proc);
    case Kind::HTC: return Write(t.Exchangers.Htc, first, value, proc);
    case Kind::NR: case Kind::RE:
        if (t.Reactors.Extent.Contains(first, second))
            t.Reactors.Extent(first, second) = value;
        else
            ReportItemIndexError(proc, KindCode(k), first, second);
        return;
    default: return;
    }
}

// The writes of a run's results: the value field of the lists and of the
// concentrations, and the exchanger and reaction results beside them.
void WriteResultField(TaskModel& t, Kind k, int first, int second, double value, const char* proc,
                      QList<double> VariableList::*listField, Table2D<double> ComponentList::*concField)
{
    if (VariableList* list = ValueListIn(t, k))
        return Write(list->*listField, first, value, proc);
    if (k == Kind::C)
        return WriteConcentration(t, concField, first, second, value, proc);
    WriteRunResult(t, k, first, second, value, proc);
}

// The reads of an item's error fields in the user's lists and the concentrations; 0
// for other kinds and for an index out of range.
double ReadErrorField(const TaskModel& t, Kind k, int first, int second, const char* proc,
                      QList<double> VariableList::*listField, Table2D<double> ComponentList::*concField)
{
    if (const VariableList* list = UserListIn(t, k))
        return Read(list->*listField, first, proc);
    if (k == Kind::C) {
        const double* p = ConcCell(t.Components.*concField, first, second, proc, t.Master);
        return p ? *p : 0;
    }
    return 0;
}

}  // namespace

void SetReconciledValue(Kind kind, int first, int second, double value)
{
    SetReconciledValue(gTask, kind, first, second, value);
}

void SetReconciledValue(TaskModel& task, Kind kind, int first, int second, double value)
{
    WriteResultField(task, kind, first, second, value, "SetReconciledValue", &VariableList::CalculatedValue,
                     &ComponentList::ConcCalculated);
}

double GetMeasurementError(Kind kind, int first, int second)
{
    return GetMeasurementError(gTask, kind, first, second);
}

double GetMeasurementError(const TaskModel& task, Kind kind, int first, int second)
{
    return ReadErrorField(task, kind, first, second, "GetMeasurementError", &VariableList::MaxError,
                          &ComponentList::ConcMaxError);
}

void SetMeasurementError(Kind k, int first, int second, double value)
{
    SetMeasurementError(gTask, k, first, second, value);
}

void SetMeasurementError(TaskModel& t, Kind k, int first, int second, double value)
{
    constexpr const char* proc = "SetMeasurementError";
    if (VariableList* list = UserListIn(t, k))
        return Write(list->MaxError, first, value, proc);
    if (k == Kind::C)
        WriteConcentration(t, &ComponentList::ConcMaxError, first, second, value, proc);
}

double GetVariableExtraValue(Kind kind, int first, int second)
{
    return GetVariableExtraValue(gTask, kind, first, second);
}

double GetVariableExtraValue(const TaskModel& task, Kind kind, int first, int second)
{
    return ReadErrorField(task, kind, first, second, "GetVariableExtraValue", &VariableList::CalculatedError,
                          &ComponentList::ConcCalculatedError);
}

void SetVariableExtraValue(Kind kind, int first, int second, double value)
{
    WriteResultField(gTask, kind, first, second, value, "SetVariableExtraValue", &VariableList::CalculatedError,
                     &ComponentList::ConcCalculatedError);
}

namespace {

// The type of a variable in a record (the task or a copy of it).
QString MeasurementTextIn(const TaskModel& record, Kind k, int first, int second)
{
    constexpr const char* proc = "GetMeasurementText";
    if (const VariableList* list = UserListIn(record, k))
        return Read(list->Type, first, proc);
    switch (k) {
    case Kind::C: {
        const QString* p = ConcCell(record.Components.ConcType, first, second, proc, record.Master);
        return p ? *p : QString();
    }
    case Kind::E: case Kind::Q: case Kind::HTC: case Kind::NR: case Kind::RE:
    case Kind::UE: case Kind::UDE: case Kind::UF:
        return QStringLiteral("N");
    default: return QString();
    }
}

}  // namespace

QString GetMeasurementText(Kind kind, int first, int second)
{
    return MeasurementTextIn(gTask, kind, first, second);
}

void SetMeasurementText(Kind k, int first, int second, const QString& type)
{
    SetMeasurementText(gTask, k, first, second, type);
}

void SetMeasurementText(TaskModel& t, Kind k, int first, int second, const QString& type)
{
    constexpr const char* proc = "SetMeasurementText";
    if (VariableList* list = UserListIn(t, k))
        return Write(list->Type, first, type, proc);
    if (k == Kind::C)
        if (QString* p = ConcCell(t.Components.ConcType, first, second, proc, t.Master))
            *p = type;
}

QString GetRecordMeasType(const TaskModel& record, Kind kind, int first, int second)
{
    // Read in the record itself: no copy of a whole task for one type.
    return MeasurementTextIn(record, kind, first, second);
}

double GetVariableValue(Kind kind, int first, int second, bool measured)
{
    return measured ? GetMeasuredValue(kind, first, second) : GetReconciledValue(kind, first, second);
}

void SetVariableValue(Kind kind, int first, int second, double value, bool measured)
{
    if (measured)
        SetMeasuredValue(kind, first, second, value);
    else
        SetReconciledValue(kind, first, second, value);
}

namespace {

int* CountOf(Kind k)
{
    TaskModel& t = gTask;
    if (VariableList* list = UserListIn(t, k))
        return &list->Count;
    switch (k) {
    case Kind::C: return &t.Components.Count;
    case Kind::E: case Kind::Q: case Kind::HTC: return &t.Exchangers.Count;
    case Kind::R: case Kind::NR: case Kind::RE: return &t.Reactions.Count;
    case Kind::UE: case Kind::UDE: case Kind::UF: return &t.Equations.Count;
    case Kind::N: return &t.Nodes.Count;
    case Kind::RN: return &t.Reactors.Count;
    case Kind::F: return &t.HeatFunctions.Count;
    case Kind::F2: case Kind::F3: return &MethodsOf(k)->Count;
    default: return nullptr;
    }
}

}  // namespace

VariableList* GetUserVariableList(Kind kind)
{
    return GetUserVariableList(gTask, kind);
}

VariableList* GetUserVariableList(TaskModel& task, Kind kind)
{
    return UserListIn(task, kind);
}

int GetVariableCount(Kind kind)
{
    const int* count = CountOf(kind);
    return count ? *count : 0;
}

void SetVariableCount(Kind kind, int count)
{
    if (int* c = CountOf(kind))
        *c = count;
    else
        Beep();
}

QString GetFirstVariableKindCode()
{
    const TaskModel& t = gTask;
    const std::pair<const char*, const VariableList*> lists[] = {
        {"S", &t.Streams},     {"T", &t.Temperatures}, {"P", &t.Pressures},
        {"X", &t.Wetnesses},   {"EPS", &t.Roughnesses}, {"V", &t.Auxiliaries},
    };
    for (const auto& [code, list] : lists)
        if (list->Count > 0)
            return QLatin1String(code);
    return QString();
}

double GetStreamValue(int stream, bool measured)
{
    // Each quantity code of a stream (HF, M, MF) reads the stream list; a
    // stream that has no code has no value.
    if (GetStreamQuantityCode(stream).isEmpty())
        return 0;
    const VariableList& streams = gTask.Streams;
    return measured ? Read(streams.MeasuredValue, stream, "GetMeasuredValue")
                    : Read(streams.CalculatedValue, stream, "GetReconciledValue");
}

double GetNetStreamValue(int stream, bool measured)
{
    const TaskModel& t = gTask;
    const QString& name = RefAt(t.Streams.Name, stream);
    if (IsStockCompanionName(name))
        return 0;
    const double value = GetStreamValue(stream, measured);
    if (ValueAt(t.Stock, stream) != 1)
        return value;
    const int companion = FindVariableIndex(Kind::M, name + QLatin1String(kStockCompanionMarker));
    return companion > 0 ? value - GetStreamValue(companion, measured) : value;
}

void FindVariableWithStockMarker(Kind kind, const QString& name, int first, int second, int& item)
{
    FindVariableWithStockMarker(gTask, kind, name, first, second, item);
}

void FindVariableWithStockMarker(TaskModel& task, Kind kind, const QString& name, int first, int second, int& item)
{
    item = first;
    const int marker = name.indexOf(QLatin1String(kStockCompanionMarker));
    if (marker >= 0)
        item = FindVariableIndex(task, kind, name.left(marker), QString());
    const double value = GetMeasuredValue(task, kind, first, second);
    SetMeasuredValue(task, kind, item, second, value);
    SetReconciledValue(task, kind, item, second, value);
    SetMeasurementText(task, kind, item, second, QStringLiteral("F"));
    SetMeasurementError(task, kind, item, second, 0);
}

void FindConcentrationWithStockMarker(const QString& componentName, int stream, int component,
                                      int& masterStream, int& componentOut)
{
    FindConcentrationWithStockMarker(gTask, componentName, stream, component, masterStream, componentOut);
}

void FindConcentrationWithStockMarker(TaskModel& task, const QString& componentName, int stream, int component,
                                      int& masterStream, int& componentOut)
{
    Q_UNUSED(componentName);
    componentOut = component;
    FindVariableWithStockMarker(task, Kind::S, ValueAt(task.Streams.Name, stream), stream, 0, masterStream);
    masterStream = ValueAt(task.Master, masterStream);
    ComponentList& c = task.Components;
    if (!c.ConcMeasured.Contains(stream, component) || !c.ConcMeasured.Contains(masterStream, component)) {
        ReportItemIndexError("FindConcentrationWithStockMarker", QStringLiteral("C"), stream, component);
        return;
    }
    const double value = c.ConcMeasured(stream, component);
    c.ConcMeasured(masterStream, component) = value;
    c.ConcCalculated(masterStream, component) = value;
    c.ConcMaxError(masterStream, component) = 0;
}

int GetPreprocessingEquation(Kind k, const QString& name)
{
    const TaskModel& t = gTask;
    const std::pair<Kind, const QList<int>*> preproc[] = {
        {Kind::T, &t.TemperaturePreproc}, {Kind::P, &t.PressurePreproc}, {Kind::X, &t.WetnessPreproc},
        {Kind::EPS, &t.RoughnessPreproc}, {Kind::V, &t.AuxiliaryPreproc},
    };
    if (k == Kind::S) {
        const int i = FindName(t.Streams.Name, name);
        return i > 0 && t.Streams.Count > 0 ? ValueAt(t.FlowPreproc, i).Equation : 0;
    }
    for (const auto& [pk, list] : preproc) {
        if (pk != k)
            continue;
        const VariableList* items = ListIn(t, k);
        const int i = FindName(items->Name, name);
        return i > 0 && items->Count > 0 ? ValueAt(*list, i) : 0;
    }
    return 0;
}

int GetConcentrationPreprocessing(int stream, Kind kind, const QString& componentName)
{
    const TaskModel& t = gTask;
    if (kind != Kind::C || t.Components.Count <= 0)
        return 0;
    const int c = FindName(t.Components.Name, componentName);
    return c > 0 ? t.ConcPreproc.At(stream, c) : 0;
}

}  // namespace voran
