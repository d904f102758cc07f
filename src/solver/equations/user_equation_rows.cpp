#include "solver/equations/user_equation_rows.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/family_rows.h"
#include "solver/equations/generated_equations.h"

#include <algorithm>
#include <vector>

namespace voran {

int gUdeFailures = 0;

namespace {

// One variable that an equation may use: its value, type and serial number.
struct UdeVariable {
    const char* kind;
    double* value;
    QString type;
    int serial;
    bool belowOne;  // a fraction: the step goes downwards where it would pass 1
};

bool isFree(const QString& type) { return type.startsWith(gTypeM) || type.startsWith(gTypeN); }

// The item numbers that a text refers to, by kind, ascending: for each kind
// the items for which IsVariableInEquationText holds, all found in one
// reading of the text.
class ReferencedItems {
public:
    explicit ReferencedItems(const QString& code) : references_(FindAllTokenReferences(code)) {}

    std::vector<int> of(const char* kind) const
    {
        const PartTarget target = RemovalTargetOfKind(ParseKind(QLatin1String(kind)), 0);
        std::vector<int> items;
        for (const ListedTokenReference& r : references_)
            if (r.target == target && r.reference.number > 0)
                items.push_back(r.reference.number);
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
        return items;
    }

private:
    QList<ListedTokenReference> references_;
};

bool startsWithAt(const QString& code, qsizetype at, QLatin1String text)
{
    return QStringView(code).mid(at, text.size()).compare(text, Qt::CaseInsensitive) == 0;
}

// The streams whose number stands, as written, right behind "[D<", "[D2<",
// "[F2<", "[MW<" or "[C<" somewhere in the text, followed by ":" or ">":
// every stream with a property or concentration token, ascending.
std::vector<int> streamsOfPropertyTokens(const QString& code)
{
    static const QLatin1String kPrefixes[] = {QLatin1String("[D<"), QLatin1String("[D2<"), QLatin1String("[F2<"),
                                              QLatin1String("[MW<"), QLatin1String("[C<")};
    std::vector<int> streams;
    for (qsizetype at = code.indexOf(QLatin1Char('[')); at >= 0; at = code.indexOf(QLatin1Char('['), at + 1)) {
        for (const QLatin1String& prefix : kPrefixes) {
            if (!startsWithAt(code, at, prefix))
                continue;
            qsizetype end = at + prefix.size();
            int number = 0;
            while (end < code.size() && code.at(end).isDigit() && number < 100000000)
                number = number * 10 + code.at(end++).digitValue();
            if (end > at + prefix.size() && end < code.size() &&
                (code.at(end) == QLatin1Char(':') || code.at(end) == QLatin1Char('>')))
                streams.push_back(number);
            break;
        }
    }
    std::sort(streams.begin(), streams.end());
    streams.erase(std::unique(streams.begin(), streams.end()), streams.end());
    return streams;
}

bool hasStreamPropertyToken(const QString& code, int stream)
{
    for (const char* prefix : {"[D<", "[D2<", "[F2<", "[MW<"})
        for (const char* end : {":", ">"})
            if (code.contains(QLatin1String(prefix) + QString::number(stream) + QLatin1String(end), Qt::CaseInsensitive))
                return true;
    return false;
}

bool contains(const std::vector<int>& sorted, int n) { return std::binary_search(sorted.begin(), sorted.end(), n); }

// The variables that equation j uses, in the order of the derivative terms
// (streams with their concentrations, then the lists); f(variable). The text
// is read once per kind and only the items it names are visited.
template <typename F>
void forEachUsedVariable(int j, const QString& code, F f)
{
    TaskModel& t = gTask;
    EquationSystem& s = gSolver;
    ComponentList& c = t.Components;
    VariableList& streams = t.Streams;
    const bool concentrations = s.ComponentBalance == 1 && c.Count > 1;
    const ReferencedItems referenced(code);
    const std::vector<int> flows = referenced.of("S");
    std::vector<int> visited = flows;
    if (concentrations) {
        const std::vector<int> tokens = streamsOfPropertyTokens(code);
        visited.insert(visited.end(), tokens.begin(), tokens.end());
        std::sort(visited.begin(), visited.end());
        visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    }
    for (const int k : visited) {
        if (k < 1)
            continue;
        if (k > streams.Count)
            break;
        if (contains(flows, k) && isFree(streams.Type[k]))
            f(UdeVariable{"S", &streams.CalculatedValue[k], streams.Type[k], SerialAt(s.FlowIndex, k), false});
        if (!concentrations)
            continue;
        const int m = ValueAt(t.Master, k);
        const bool property = hasStreamPropertyToken(code, k);
        for (int i = 1; i <= c.Count; ++i) {
            if (!c.ConcType.Contains(m, i) || !isFree(c.ConcType(m, i)))
                continue;
            if (property || UdeHasComponentToken(j, k, i))
                f(UdeVariable{"C", &c.ConcCalculated(m, i), c.ConcType(m, i), ConcSerial(m, i), true});
        }
    }
    struct ListRef {
        const char* kind;
        VariableList* list;
        int generated;
        const std::vector<int>* index;
    };
    const ListRef lists[] = {{"T", &t.Temperatures, 0, &s.TemperatureIndex},
                             {"P", &t.Pressures, 0, &s.PressureIndex},
                             {"X", &t.Wetnesses, t.GeneratedWetnessCount, &s.WetnessIndex},
                             {"EPS", &t.Roughnesses, 0, &s.RoughnessIndex},
                             {"V", &t.Auxiliaries, t.GeneratedEquationCount, &s.AuxiliaryIndex}};
    for (const ListRef& l : lists) {
        VariableList& list = *l.list;
        const int last = std::min(list.Count + l.generated, static_cast<int>(list.Type.size()) - 1);
        for (const int n : referenced.of(l.kind)) {
            if (n > last)
                break;
            if (isFree(list.Type[n]))
                f(UdeVariable{l.kind, &list.CalculatedValue[n], list.Type[n], SerialAt(*l.index, n),
                              l.list == &t.Wetnesses && n <= list.Count});
        }
    }
}

void derivativeTerm(FamilyRows& rows, int j, double f0, const UdeVariable& v)
{
    const double value = *v.value;
    const double h = GetUdeStep(v.kind, value);
    double moved = value + h;
    if (v.belowOne && moved > 1 && !IsNearZero(moved - 1))
        moved = value - h;
    if (IsNearZero(moved - value))
        return;
    *v.value = moved;
    bool failed = false;
    const double f1 = EvaluateUde(j, failed);
    *v.value = value;
    if (!failed)
        rows.derivative(v.type, v.serial, (f1 - f0) / (moved - value));
}

void setEquationContext(int j)
{
    gCalcError.ObjectName = ValueAt(gTask.Equations.Name, j);
    SetCalcErrorItem(KindCode(Kind::UDE));
    gCalcError.Temperature = kNotPrinted;
    gCalcError.Pressure = kNotPrinted;
}

}  // namespace

double GetUdeStep(const char* kind, double value)
{
    if (IsNearZero(value))
        return 1e-6;
    const double h = value / 200.0;
    const QLatin1String k(kind);
    if (k != QLatin1String("S") && k != QLatin1String("V") && h < 0)
        return -h;
    return h;
}

double EvaluateUde(int n, bool& failed)
{
    EvaluationOptions options;
    options.convertInputs = false;
    options.keepInternal = true;
    options.measured = false;
    // The messages of the equation's aggregates name it.
    const QString caller = gUdeName;
    gUdeName = ValueAt(gTask.Equations.Name, n);
    const EvaluationResult r = EvaluateExpressionValue(ValueAt(gTask.Equations.Code, n), options);
    gUdeName = caller;
    failed = r.empty || r.err != 0;
    gCalcError.ErrorCode = r.empty ? kEvalMissingFormula : r.err;
    LogCalcError(QString(), failed);
    return failed ? 0.0 : r.value;
}

int EqUDE(int mode, int& counter)
{
    TaskModel& t = gTask;
    FamilyRows rows(mode, counter);
    if (rows.assembly())
        gUdeFailures = 0;
    const int first = gSolver.UserFunctions == 1 ? 1 : t.Equations.Count + 1;
    const int upper = t.Equations.Count + t.GeneratedEquationCount + 2 * t.GeneratedWetnessCount;
    if (upper >= t.Equations.Code.size())
        ResizeEquationArrays(upper);
    AddGeneratedEquations();
    const int kept = static_cast<int>(t.Equations.Code.size()) - 1;
    AddElementSumEquations();
    const EquationList& e = t.Equations;
    for (int j = first; j < e.Code.size(); ++j) {
        if (e.Kind[j] != kEquationBalance)
            continue;
        if (rows.assembly())
            setEquationContext(j);
        rows.open();
        bool failed = false;
        const double f0 = EvaluateUde(j, failed);
        rows.close(f0);
        if (failed) {
            if (rows.assembly())
                ++gUdeFailures;
            continue;
        }
        if (rows.assembly())
            forEachUsedVariable(j, e.Code[j], [&](const UdeVariable& v) { derivativeTerm(rows, j, f0, v); });
    }
    if (e.Code.size() - 1 > kept)
        ResizeEquationArrays(kept);
    return 0;
}

}  // namespace voran
