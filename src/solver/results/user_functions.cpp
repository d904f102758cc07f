#include "solver/results/user_functions.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"

#include <exception>
#include <optional>
#include <utility>

namespace voran {

bool gWhatIfRun = false;

namespace {

// Puts a value back when the scope ends, however it ends.
template <typename T>
class Restore {
public:
    explicit Restore(T& target) : target_(target), kept_(target) {}
    ~Restore() { target_ = kept_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& target_;
    T kept_;
};

// An item fed by a function: kind code, item, component (C) and function.
struct FedItem {
    Kind kind = Kind::None;
    int item = 0;
    int component = 0;
    int function = 0;
};

struct ListOfKind {
    Kind kind;
    const VariableList* list;
    const QList<int>* functions;
};

QList<ListOfKind> FunctionLists(const TaskModel& t)
{
    return {{Kind::T, &t.Temperatures, &t.TemperaturePreproc}, {Kind::P, &t.Pressures, &t.PressurePreproc},
            {Kind::X, &t.Wetnesses, &t.WetnessPreproc},        {Kind::EPS, &t.Roughnesses, &t.RoughnessPreproc},
            {Kind::V, &t.Auxiliaries, &t.AuxiliaryPreproc}};
}

bool Wanted(std::optional<Kind> filter, Kind kind, int filterItem, int item)
{
    return (!filter || *filter == kind) && (filterItem <= 0 || filterItem == item);
}

// The items with a function, in the order of evaluation; no kind filter for
// every kind.
QList<FedItem> FedItems(std::optional<Kind> filter, int filterItem, int filterComponent)
{
    const TaskModel& t = gTask;
    QList<FedItem> items;
    for (const ListOfKind& l : FunctionLists(t))
        for (int i = 1; i <= l.list->Count; ++i)
            if (Wanted(filter, l.kind, filterItem, i) && ValueAt(*l.functions, i) > 0)
                items.append({l.kind, i, 0, ValueAt(*l.functions, i)});
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (IsStockCompanionName(ValueAt(t.Streams.Name, s)))
            continue;
        if (Wanted(filter, Kind::S, filterItem, s) && ValueAt(t.FlowPreproc, s).Equation > 0)
            items.append({Kind::S, s, 0, ValueAt(t.FlowPreproc, s).Equation});
    }
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (IsStockCompanionName(ValueAt(t.Streams.Name, s)) || ValueAt(t.Energy, s) == 1 ||
            ValueAt(t.Master, s) != s || !Wanted(filter, Kind::C, filterItem, s))
            continue;
        for (int j = 1; j <= t.Components.Count; ++j)
            if ((filterComponent <= 0 || filterComponent == j) && t.ConcPreproc.At(s, j) > 0)
                items.append({Kind::C, s, j, t.ConcPreproc.At(s, j)});
    }
    return items;
}

QString FunctionName(int function)
{
    return ValueAt(gTask.Equations.Name, function);
}

void LogFailedFunction(int function, const QString& reason)
{
    AppendToLog(QString(), GetText(9612) + QStringLiteral(" ") + FunctionName(function) + QStringLiteral(" - ") + reason);
}

// Evaluates a function's code: false when the evaluation failed (the run
// log names the function); `value` is replaced only by a result that reads
// as a number.
bool EvaluateFunction(int function, bool measured, double& value)
{
    gUdeName = FunctionName(function);
    int err = 0;
    const QString text = EvaluateExpression(RemoveControlChars(ValueAt(gTask.Equations.Code, function)), true, false,
                                            measured, err);
    gUdeName.clear();
    if (err != 0) {
        LogFailedFunction(function, GetExpressionErrorText(err));
        return false;
    }
    double number = 0;
    if (TryParseNumber(text, number))
        value = number;
    return true;
}

bool EvaluateItems(std::optional<Kind> filter, int item, int component)
{
    TaskModel& t = gTask;
    gUdeName.clear();
    if (gWhatIfRun || t.Equations.Count <= 0)
        return true;
    // The functions see plain rates.
    Restore<double> period(t.PeriodFactor);
    t.PeriodFactor = 1;
    try {
        for (const FedItem& fed : FedItems(filter, item, component)) {
            if (fed.function > t.Equations.Count || ValueAt(t.Equations.Kind, fed.function) != kEquationPreprocessing)
                continue;
            double value = kMissingValue;
            if (EvaluateFunction(fed.function, true, value) && !IsMissingValue(value))
                SetMeasuredValue(fed.kind, fed.item, fed.component, value);
        }
    } catch (const std::exception& e) {
        gUdeName.clear();
        AppendToLog(QString(), QStringLiteral("EvaluateUdfValues: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

// Copies the values of one variable from the converted record into the
// kept one; with withType also its type.
void TakeValues(TaskModel& into, const TaskModel& from, Kind kind, int index, bool withType)
{
    // `into` is not const: its list may be written.
    VariableList* target = const_cast<VariableList*>(VariableListOfKind(into, kind));
    const VariableList* source = VariableListOfKind(from, kind);
    if (!target || !source || index < 1 || index >= target->MeasuredValue.size() ||
        index >= source->MeasuredValue.size())
        return;
    target->MeasuredValue[index] = source->MeasuredValue[index];
    target->CalculatedValue[index] = source->CalculatedValue[index];
    target->CalculatedError[index] = source->CalculatedError[index];
    if (withType)
        target->Type[index] = source->Type[index];
}

}  // namespace

QList<int>* GetFunctionIndexes(TaskModel& task, Kind kind)
{
    for (const ListOfKind& l : FunctionLists(task))
        if (kind == l.kind)
            return const_cast<QList<int>*>(l.functions);
    return nullptr;
}

bool EvaluateUdfValues()
{
    return EvaluateItems(std::nullopt, 0, 0);
}

bool EvaluateUdfValuesOfKind(Kind kind, int item, int component)
{
    if (kind == Kind::None)
        return true;
    return EvaluateItems(kind, item, component);
}

bool GetVariablesOfFunction(int function, QList<FunctionVariable>& variables)
{
    variables.clear();
    const TaskModel& t = gTask;
    if (function < 1 || ValueAt(t.Equations.Kind, function) != kEquationPostprocessing)
        return false;
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (ValueAt(t.FlowPreproc, s).Equation == function)
            variables.append({Kind::S, ValueAt(t.Streams.Name, s), s, ValueAt(t.Streams.Type, s)});
    for (const ListOfKind& l : FunctionLists(t))
        for (int i = 1; i <= l.list->Count; ++i)
            if (ValueAt(*l.functions, i) == function)
                variables.append({l.kind, ValueAt(l.list->Name, i), i, ValueAt(l.list->Type, i)});
    return !variables.isEmpty();
}

void EvaluateUdfAuxiliaries(const TaskModel& record)
{
    const TaskModel& t = gTask;
    for (int f = 1; f <= t.Equations.Count; ++f) {
        QList<FunctionVariable> variables;
        if (!GetVariablesOfFunction(f, variables))
            continue;
        const FunctionVariable& first = variables.first();
        const VariableList* list = VariableListOfKind(record, first.Kind);
        if (list && first.Index < list->MeasuredValue.size())
            SetMeasuredValue(first.Kind, first.Index, 0, list->MeasuredValue[first.Index]);
    }
}

QString GetIeeArgumentIndex(const QString& code, const QString& kindLetter)
{
    const QString text = code.trimmed().toUpper();
    const qsizetype open = text.indexOf(QLatin1String("[IEE("));
    if (open < 0)
        return QString();
    const qsizetype from = open + 5;
    const qsizetype close = text.indexOf(QLatin1String(")]"), from);
    const QString arguments = text.mid(from, close < 0 ? -1 : close - from);
    const QString letter = kindLetter.trimmed().toUpper();
    for (const QString& argument : arguments.split(QLatin1Char(';'))) {
        const qsizetype bracket = argument.indexOf(QLatin1Char('['));
        const qsizetype less = argument.indexOf(QLatin1Char('<'), bracket + 1);
        if (bracket < 0 || less < 0 || argument.mid(bracket + 1, less - bracket - 1).trimmed() != letter)
            continue;
        const qsizetype end = argument.indexOf(QLatin1String(">]"), less + 1);
        return argument.mid(less + 1, end < 0 ? -1 : end - less - 1).trimmed();
    }
    return QString();
}

bool EvaluatePostprocessingFunctions()
{
    TaskModel kept = gTask;
    TaskModel& t = gTask;
    if (!ConvertTaskValues(t, false, false)) {
        Beep();
        gTask = kept;
        return false;
    }
    t.InternalUnits = 0;
    t.PeriodFactor = 1;
    // The variables given a value, and the temperatures and wetnesses an IEE
    // call may have set, by kind and index.
    QList<std::pair<Kind, int>> written;
    QList<std::pair<Kind, int>> marked;
    try {
        double value = 0;
        for (int f = 1; f <= t.Equations.Count; ++f) {
            QList<FunctionVariable> variables;
            if (!GetVariablesOfFunction(f, variables))
                continue;
            // A result that is no number leaves the value of the function before.
            if (!EvaluateFunction(f, false, value))
                continue;
            for (const FunctionVariable& v : variables) {
                if (v.Type.startsWith(QLatin1Char('N')) && IsNearZero(value)) {
                    value = GetReconciledValue(v.Kind, v.Index);
                    if (IsNearZero(value))
                        value = 1.0;
                }
                SetMeasuredValue(v.Kind, v.Index, 0, value);
                SetReconciledValue(v.Kind, v.Index, 0, value);
                if (VariableList* list = GetUserVariableList(v.Kind); list && v.Index < list->CalculatedError.size())
                    list->CalculatedError[v.Index] = 0;
                written.append({v.Kind, v.Index});
            }
            for (const Kind letter : {Kind::T, Kind::X}) {
                bool ok = false;
                const int index = GetIeeArgumentIndex(ValueAt(t.Equations.Code, f), KindCode(letter)).toInt(&ok);
                if (ok && index > 0)
                    marked.append({letter, index});
            }
        }
    } catch (const std::exception& e) {
        gUdeName.clear();
        AppendToLog(QString(), QStringLiteral("EvaluatePostprocessingFunctions: ") + QString::fromLocal8Bit(e.what()));
        gTask = kept;
        return false;
    }
    // The values go into the solved task in its internal units, converted as
    // the run converts: with the period of the run.
    TaskModel converted = gTask;
    converted.PeriodFactor = kept.PeriodFactor;
    const bool ok = ConvertTaskValues(converted, true, false);
    if (ok) {
        for (const auto& [kind, index] : written)
            TakeValues(kept, converted, kind, index, false);
        for (const auto& [kind, index] : marked)
            TakeValues(kept, converted, kind, index, true);
    } else {
        Beep();
    }
    gTask = kept;
    return ok;
}

}  // namespace voran
