/*
 * Compares two task records and two flowsheet layouts field by field and stops at the first
 * difference. The task comparison is a chain of section helpers joined by ||, all moving one
 * shared Place cursor ahead of the fields they compare, so where the chain stops is where the
 * label points. The order of the chain matters: early helpers settle counts and flags that later
 * ones use as loop bounds or conditions for both records. Some helpers also recount derived
 * numbers and store them in the compared task, which is why it is not const there. The layout
 * comparison needs no cursor, and takes its loop bounds from gTask.
 */
#include "equations/checks/change_detection.h"

#include "core/messages/messages.h"
#include "core/task/task.h"

#include <cmath>
#include <exception>

namespace voran {

namespace {

// The place being compared; its label is composed only when it is asked for
// (a difference was found), since an unchanged task visits every place.
class Place {
public:
    // Also clears the numbers left by the previous section, so that a difference in a count, found
    // before any item is visited, is labelled with the section alone.
    void section(const char* name)
    {
        section_ = name;
        item_ = -1;
        sub_ = -1;
    }
    void item(int i)
    {
        item_ = i;
        sub_ = -1;
    }
    // Called at the top of an inner loop, before the comparison, so that an early return leaves
    // the cursor on the differing entry.
    void sub(int k) { sub_ = k; }
    // Needed when more fields of the same item are compared after an inner loop; otherwise a
    // difference there would be labelled with the loop's last index.
    void endSub() { sub_ = -1; }
    QString label() const
    {
        QString text = QString::fromLatin1(section_);
        // Zero is a real number here, since nodes and coefficients count from 0, so -1 stands for
        // "not set": item 0 of the nodes gives "Nodes #0".
        if (item_ >= 0)
            text += QStringLiteral(" #") + QString::number(item_);
        if (sub_ >= 0)
            text += QLatin1Char('/') + QString::number(sub_);
        return text;
    }

private:
    // Only the pointer is kept, so the name must outlive the cursor; the callers pass string
    // literals.
    const char* section_ = "";
    int item_ = -1;
    int sub_ = -1;
};

// Each helper answers "differs".
template <typename T>
bool Ne(const T& a, const T& b)
{
    // Uses the type's own ==, so a QString compared through here counts letter case and blanks.
    return !(a == b);
}
bool Ne(double a, double b)
{
    return !(a == b || (std::isnan(a) && std::isnan(b)));
}
bool TextNe(const QString& a, const QString& b)
{
    // Identical texts are the usual case, and leaving here saves building four temporary strings.
    if (a == b)
        return false;
    // For example " kg/h" and "KG/H " both become "KG/H" and count as equal.
    return a.trimmed().toUpper() != b.trimmed().toUpper();
}
template <typename T>
bool At(const QList<T>& a, const QList<T>& b, int i)
{
    // The element type chooses the Ne: lists of doubles get the one that treats two NaNs as equal,
    // other types the exact template.
    return Ne(ValueAt(a, i), ValueAt(b, i));
}
bool TextAt(const QList<QString>& a, const QList<QString>& b, int i)
{
    return TextNe(ValueAt(a, i), ValueAt(b, i));
}
// A plain function with the same signature as TextAt, so that MeasurementTextsDiffer can pick
// either one through a single pointer.
bool ExactAt(const QList<QString>& a, const QList<QString>& b, int i)
{
    return ValueAt(a, i) != ValueAt(b, i);
}
bool PropertyNe(const StreamProperty& a, const StreamProperty& b)
{
    return a.Variable != b.Variable || a.Equation != b.Equation;
}

bool HeaderDiffers(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Header and units");
    if (t.Title != r.Title || t.BalanceBasis != r.BalanceBasis)
        return true;
    const TaskUnits& a = t.Units;
    const TaskUnits& b = r.Units;
    // The units are walked through member pointers; a unit that is not in this list is not
    // compared here.
    for (auto unit : {&TaskUnits::FlowRate, &TaskUnits::Mass, &TaskUnits::Amount, &TaskUnits::Volume,
                      &TaskUnits::Count, &TaskUnits::Concentration, &TaskUnits::Temperature, &TaskUnits::Energy,
                      &TaskUnits::Pressure, &TaskUnits::Length, &TaskUnits::Density, &TaskUnits::Viscosity,
                      &TaskUnits::SpecificEnergy, &TaskUnits::Wetness, &TaskUnits::Htc})
        if (TextNe(a.*unit, b.*unit))
            return true;
    return Ne(t.AtmPressure, r.AtmPressure) || t.BalancingPeriod != r.BalancingPeriod;
}

// The wetnesses compare their texts exactly: a change of letter case counts.
bool MeasurementTextsDiffer(const VariableList& a, const VariableList& b, int i, bool exact)
{
    auto ne = exact ? &ExactAt : &TextAt;
    return ne(a.Source, b.Source, i) || ne(a.ExportTag, b.ExportTag, i) || ne(a.ValueText, b.ValueText, i)
        || ne(a.Comment, b.Comment, i);
}

// Called only when the stream's Hydraulic flag is 1, after StreamDiffers has found the flag equal
// in both records.
bool HydraulicDataDiffers(const TaskModel& t, const TaskModel& r, int s, Place& p)
{
    if (At(t.PumpCount, r.PumpCount, s))
        return true;
    for (int k = 0; k <= 3; ++k) {
        p.sub(k);
        if (Ne(t.PumpCoef.At(s, k), r.PumpCoef.At(s, k)))
            return true;
    }
    // The pipe fields belong to the whole stream, so a difference in length on stream 4 reads
    // "Streams #4" and not "Streams #4/3".
    p.endSub();
    return At(t.PipeLength, r.PipeLength, s) || At(t.PipeDiameter, r.PipeDiameter, s)
        || At(t.PipeTemperature1, r.PipeTemperature1, s) || At(t.PipeTemperature2, r.PipeTemperature2, s)
        || At(t.PipeRoughness, r.PipeRoughness, s) || At(t.Reduction, r.Reduction, s);
}

bool ConcentrationsDiffer(const TaskModel& t, const TaskModel& r, int s, Place& p)
{
    const ComponentList& a = t.Components;
    const ComponentList& b = r.Components;
    // The component count of t serves for both records because StreamsDiffer has already compared
    // the counts.
    for (int j = 1; j <= a.Count; ++j) {
        p.sub(j);
        const QString type = a.ConcType.At(s, j);
        if (TextNe(type, b.ConcType.At(s, j)) || Ne(a.ConcMeasured.At(s, j), b.ConcMeasured.At(s, j)))
            return true;
        // The maximum error is left out when the type begins with F, in either case and after
        // leading blanks: with type " f", errors of 1 and 2 are no difference. The types were
        // found equal just above, so the type in t decides for both records.
        if (!type.trimmed().toUpper().startsWith(QLatin1Char('F'))
            && Ne(a.ConcMaxError.At(s, j), b.ConcMaxError.At(s, j)))
            return true;
        if (TextNe(a.ConcSource.At(s, j), b.ConcSource.At(s, j))
            || TextNe(a.ConcExportTag.At(s, j), b.ConcExportTag.At(s, j))
            || TextNe(a.ConcValueText.At(s, j), b.ConcValueText.At(s, j))
            || TextNe(a.ConcComment.At(s, j), b.ConcComment.At(s, j))
            || Ne(t.ConcPreproc.At(s, j), r.ConcPreproc.At(s, j)))
            return true;
    }
    p.endSub();
    return false;
}

bool StreamDiffers(const TaskModel& t, const TaskModel& r, int s, Place& p)
{
    const VariableList& a = t.Streams;
    const VariableList& b = r.Streams;
    if (At(a.Name, b.Name, s) || At(a.Description, b.Description, s) || TextAt(a.Type, b.Type, s)
        || At(a.MeasuredValue, b.MeasuredValue, s) || At(a.MaxError, b.MaxError, s))
        return true;
    if (At(t.FromNode, r.FromNode, s) || At(t.ToNode, r.ToNode, s) || At(t.Master, r.Master, s))
        return true;
    // The concentration basis is looked up at the master stream's index, not at s. The Master
    // entries were compared just before, so one index is right for both records; that check has to
    // stay first.
    const int master = ValueAt(t.Master, s);
    // Of the preprocessing, diameter and property model entries only the one member named is
    // compared.
    if (At(t.ConcBasis, r.ConcBasis, master) || At(t.FlowBasis, r.FlowBasis, s)
        || Ne(ValueAt(t.FlowPreproc, s).Equation, ValueAt(r.FlowPreproc, s).Equation)
        || Ne(ValueAt(t.Diameter, s).Value, ValueAt(r.Diameter, s).Value)
        || Ne(ValueAt(t.PropertyModel, s).Variable, ValueAt(r.PropertyModel, s).Variable))
        return true;
    for (auto prop : {&TaskModel::ModelTemperature, &TaskModel::ModelPressure, &TaskModel::ModelWetness})
        if (PropertyNe(ValueAt(t.*prop, s), ValueAt(r.*prop, s)))
            return true;
    if (At(t.LiquidWater, r.LiquidWater, s) || At(t.SaturatedSteam, r.SaturatedSteam, s)
        || PropertyNe(ValueAt(t.Density, s), ValueAt(r.Density, s))
        || PropertyNe(ValueAt(t.Viscosity, s), ValueAt(r.Viscosity, s)))
        return true;
    if (At(t.Energy, r.Energy, s) || At(t.Hydraulic, r.Hydraulic, s) || At(t.Stock, r.Stock, s)
        || MeasurementTextsDiffer(a, b, s, false))
        return true;
    // Pump and pipe data left on a stream that is not hydraulic do not count as a change. The flag
    // was compared just above, so reading it from t is enough.
    if (ValueAt(t.Hydraulic, s) == 1 && HydraulicDataDiffers(t, r, s, p))
        return true;
    // Likewise, concentrations are visited only for a stream that IsMultiComponentStream accepts
    // in t.
    return IsMultiComponentStream(t, s) && ConcentrationsDiffer(t, r, s, p);
}

bool StreamsDiffer(TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Streams");
    // Both counts are settled here for the helpers that follow: compounds, concentrations and
    // reaction coefficients loop up to the component count without checking it again.
    if (t.Streams.Count != r.Streams.Count || t.Components.Count != r.Components.Count)
        return true;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        p.item(s);
        if (StreamDiffers(t, r, s, p))
            return true;
    }
    // Reached only when all streams agree, so an earlier difference leaves the stored count as it
    // was. The reference is not recounted; its stored count is taken as it stands.
    t.HydraulicCount = CountHydraulicStreams(t);
    return t.HydraulicCount != r.HydraulicCount;
}

// Has no count check of its own and relies on StreamsDiffer having run first.
bool CompoundsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Compounds");
    const ComponentList& a = t.Components;
    const ComponentList& b = r.Components;
    for (int c = 1; c <= a.Count; ++c) {
        p.item(c);
        if (TextAt(a.Name, b.Name, c) || At(a.Description, b.Description, c)
            || TextAt(a.DatabaseName, b.DatabaseName, c) || At(a.CompositionCount, b.CompositionCount, c)
            || TextAt(a.HeatingValue, b.HeatingValue, c))
            return true;
        // The count may be negative. Its sign was compared with the count itself above, and the
        // magnitude gives the number of entries: -3 compares entries 1 to 3.
        const int entries = std::abs(ValueAt(a.CompositionCount, c));
        for (int k = 1; k <= entries; ++k) {
            p.sub(k);
            if (TextNe(a.CompositionName.At(c, k), b.CompositionName.At(c, k))
                || TextNe(a.CompositionAmount.At(c, k), b.CompositionAmount.At(c, k)))
                return true;
        }
    }
    return false;
}

bool NodesDiffer(TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Nodes");
    const NodeList& a = t.Nodes;
    const NodeList& b = r.Nodes;
    if (a.Count != b.Count)
        return true;
    // With at most one entry in the Id list the nodes are not visited one by one. Otherwise the
    // loop starts at node 0, so a Count of 2 compares nodes 0, 1 and 2.
    if (a.Id.size() > 1) {
        for (int n = 0; n <= a.Count; ++n) {
            p.item(n);
            if (At(a.Id, b.Id, n) || At(a.FullName, b.FullName, n) || At(a.Hydraulic, b.Hydraulic, n)
                || At(a.Balancing, b.Balancing, n))
                return true;
            // Elevation and pressure variable matter only for a hydraulic node; the flag itself
            // was compared just before.
            if (ValueAt(a.Hydraulic, n) == 1
                && (At(a.Elevation, b.Elevation, n) || At(a.PressureVar, b.PressureVar, n)))
                return true;
            if (At(a.Symbol, b.Symbol, n))
                return true;
        }
    }
    t.Nodes.HydraulicCount = CountHydraulicNodes(t);
    return t.Nodes.HydraulicCount != b.HydraulicCount;
}

bool ReactionsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Reactions");
    const ReactionList& a = t.Reactions;
    const ReactionList& b = r.Reactions;
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        if (At(a.Name, b.Name, i) || At(a.Description, b.Description, i) || At(a.Heat, b.Heat, i)
            || At(a.HeatVar, b.HeatVar, i))
            return true;
        // Covers the coefficient of every component, using the component count that StreamsDiffer
        // found equal.
        for (int m = 1; m <= t.Components.Count; ++m) {
            p.sub(m);
            if (Ne(a.Coef.At(i, m), b.Coef.At(i, m)) || Ne(a.CoefVar.At(i, m), b.CoefVar.At(i, m)))
                return true;
        }
    }
    return false;
}

bool ReactorsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Reactors");
    const ReactorList& a = t.Reactors;
    const ReactorList& b = r.Reactors;
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        if (At(a.Node, b.Node, i) || At(a.InvariantBalance, b.InvariantBalance, i)
            || At(a.ReactionCount, b.ReactionCount, i) || At(a.DatabaseHeat, b.DatabaseHeat, i))
            return true;
        // The reaction count was compared above, so it bounds the rows of both records; a count of
        // 0 skips the loop.
        for (int k = 1; k <= ValueAt(a.ReactionCount, i); ++k) {
            p.sub(k);
            if (Ne(a.Reactions.At(i, k), b.Reactions.At(i, k)) || TextNe(a.ExtentTag.At(i, k), b.ExtentTag.At(i, k)))
                return true;
        }
    }
    return false;
}

// Shared by the five variable lists. The preprocessing lists come as separate arguments because
// they are members of the task and not of VariableList.
bool VariableListDiffers(const VariableList& a, const VariableList& b, const QList<int>& preprocA,
                         const QList<int>& preprocB, const char* section, bool wetness, Place& p)
{
    p.section(section);
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        // With wetness set, "A" against "a" is a type difference; for the other lists it is not.
        const bool typeNe = wetness ? At(a.Type, b.Type, i) : TextAt(a.Type, b.Type, i);
        if (At(a.Name, b.Name, i) || At(a.Description, b.Description, i) || typeNe
            || At(a.MeasuredValue, b.MeasuredValue, i) || At(a.MaxError, b.MaxError, i)
            || MeasurementTextsDiffer(a, b, i, wetness) || At(preprocA, preprocB, i))
            return true;
    }
    return false;
}

bool VariablesDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    // Each call sets its own section, and || stops at the first list that differs, so the cursor
    // stays on that list.
    return VariableListDiffers(t.Temperatures, r.Temperatures, t.TemperaturePreproc, r.TemperaturePreproc,
                               "Temperatures", false, p)
        || VariableListDiffers(t.Pressures, r.Pressures, t.PressurePreproc, r.PressurePreproc, "Pressures", false,
                               p)
        || VariableListDiffers(t.Wetnesses, r.Wetnesses, t.WetnessPreproc, r.WetnessPreproc, "Wetnesses", true, p)
        || VariableListDiffers(t.Roughnesses, r.Roughnesses, t.RoughnessPreproc, r.RoughnessPreproc,
                               "Roughnesses", false, p)
        || VariableListDiffers(t.Auxiliaries, r.Auxiliaries, t.AuxiliaryPreproc, r.AuxiliaryPreproc,
                               "Auxiliaries", false, p);
}

bool HeatFunctionsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Heat functions");
    const HeatFunctionList& a = t.HeatFunctions;
    const HeatFunctionList& b = r.HeatFunctions;
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        if (At(a.Name, b.Name, i) || At(a.Description, b.Description, i))
            return true;
        // Five coefficients, 0 to 4, each with its variable; an unequal entry in either table is
        // labelled with the same k.
        for (int k = 0; k <= 4; ++k) {
            p.sub(k);
            if (Ne(a.Coef.At(i, k), b.Coef.At(i, k)) || Ne(a.CoefVar.At(i, k), b.CoefVar.At(i, k)))
                return true;
        }
    }
    return false;
}

bool EquationsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("UDE");
    const EquationList& a = t.Equations;
    const EquationList& b = r.Equations;
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        // Name and description are compared exactly, while the code ignores letter case and outer
        // blanks, so retyping an equation in capitals is no change.
        if (At(a.Name, b.Name, i) || At(a.Description, b.Description, i) || TextAt(a.Code, b.Code, i)
            || At(a.Kind, b.Kind, i))
            return true;
    }
    return false;
}

bool ExchangersDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Exchangers");
    const ExchangerList& a = t.Exchangers;
    const ExchangerList& b = r.Exchangers;
    if (a.Count != b.Count)
        return true;
    for (int i = 1; i <= a.Count; ++i) {
        p.item(i);
        if (At(a.Id, b.Id, i) || At(a.Description, b.Description, i) || At(a.Area, b.Area, i)
            || At(a.TubePasses, b.TubePasses, i) || At(a.Balancing, b.Balancing, i)
            || At(a.ColdStream, b.ColdStream, i) || At(a.HotStream, b.HotStream, i))
            return true;
        for (int k = 0; k <= 3; ++k) {
            p.sub(k);
            // All four ends share the sub-number k, so a label such as "Exchangers #2/1" does not
            // tell which end differs.
            for (auto end : {&ExchangerList::ColdIn, &ExchangerList::ColdOut, &ExchangerList::HotIn,
                             &ExchangerList::HotOut})
                if (Ne((a.*end).At(i, k), (b.*end).At(i, k)))
                    return true;
        }
    }
    return false;
}

bool DerivedCountsDiffer(TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Energy streams");
    // Rebuilds the node stream lists of t. HeatNodesDiffer reads those lists afterwards, so this
    // helper has to stay ahead of it in TaskDiffers.
    BuildNodeIncidence(t);
    t.EnergyCount = CountHeatFlowStreams(t);
    if (t.EnergyCount != r.EnergyCount)
        return true;
    p.section("Stocks");
    t.StockCount = CountStockStreams(t, true);
    return t.StockCount != r.StockCount;
}

bool HeatNodesDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Heat nodes");
    const HeatNodeList& a = t.HeatNodes;
    const HeatNodeList& b = r.HeatNodes;
    if (a.Count != b.Count)
        return true;
    for (int h = 1; h <= a.Count; ++h) {
        p.item(h);
        const int node = ValueAt(a.Node, h);
        const int refNode = ValueAt(b.Node, h);
        if (node != refNode)
            return true;
        // The stream lists of t are freshly built here, while those of the reference are used as
        // stored, so the reference must already hold its own.
        const int streams = ValueAt(t.Nodes.StreamCount, node);
        if (streams != ValueAt(r.Nodes.StreamCount, refNode))
            return true;
        for (int k = 1; k <= streams; ++k) {
            p.sub(k);
            const int s = t.Nodes.Streams.At(node, k);
            // Compared with the sign, so 5 against -5 is a difference; the sign is dropped only
            // below, where the number serves as an index.
            if (s != r.Nodes.Streams.At(refNode, k))
                return true;
            const int stream = std::abs(s);
            if (At(t.Energy, r.Energy, stream))
                return true;
            // The stream variables are skipped where the Energy flag is 1. The flag was compared
            // just above, so it holds for both records.
            if (ValueAt(t.Energy, stream) == 1)
                continue;
            for (int c = 0; c <= 3; ++c)
                if (a.StreamVars.At(h, k, c) != b.StreamVars.At(h, k, c))
                    return true;
        }
    }
    return false;
}

bool CommentsDiffer(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Descriptions");
    if (t.Comments.Count != r.Comments.Count)
        return true;
    for (int i = 1; i <= t.Comments.Count; ++i) {
        p.item(i);
        // Exact comparison: a changed blank or letter case in a description counts.
        if (At(t.Comments.Text, r.Comments.Text, i))
            return true;
    }
    return false;
}

bool GroupsDiffer(const GroupList& a, const GroupList& b, const char* section, Place& p)
{
    p.section(section);
    if (a.Count != b.Count)
        return true;
    for (int g = 1; g <= a.Count; ++g) {
        p.item(g);
        if (At(a.Name, b.Name, g))
            return true;
        // Runs to the row limit and not to a number of filled rows, so a member placed after empty
        // rows is still noticed.
        for (int row = 1; row <= gLimits.MaxGroupRows; ++row) {
            p.sub(row);
            for (int c = 0; c <= 2; ++c)
                if (a.Members.At(g, row, c) != b.Members.At(g, row, c))
                    return true;
        }
    }
    return false;
}

bool ExportDiffers(const TaskModel& t, const TaskModel& r, Place& p)
{
    p.section("Export parameters");
    if (TextNe(t.Target, r.Target) || TextNe(t.BalanceEnd, r.BalanceEnd) || TextNe(t.QminTag, r.QminTag)
        || TextNe(t.StartingHour, r.StartingHour))
        return true;
    p.section("Out of export");
    // The longer list sets the range: with 4 and 6 flags, indices 0 to 5 are compared. Unequal
    // lengths alone are no difference; what counts is whether ValueAt gives unequal values, and
    // this relies on it accepting an index past the shorter list.
    const int flags = std::max(t.OutOfExport.size(), r.OutOfExport.size());
    for (int i = 0; i < flags; ++i) {
        p.item(i);
        if (At(t.OutOfExport, r.OutOfExport, i))
            return true;
    }
    // The section is not changed, so "Out of export #3" may come from the flags or from the
    // values.
    const int values = std::max(t.OutOfExportValues.size(), r.OutOfExportValues.size());
    for (int i = 0; i < values; ++i) {
        p.item(i);
        if (At(t.OutOfExportValues, r.OutOfExportValues, i))
            return true;
    }
    return false;
}

bool TaskDiffers(TaskModel& t, const TaskModel& r, Place& p)
{
    // The order fixes which difference is reported and keeps the preconditions: streams before
    // compounds and reactions, derived counts before heat nodes. Since || stops early, counts
    // belonging to later helpers are not refreshed once a difference is found.
    return HeaderDiffers(t, r, p) || StreamsDiffer(t, r, p) || CompoundsDiffer(t, r, p) || NodesDiffer(t, r, p)
        || ReactionsDiffer(t, r, p) || ReactorsDiffer(t, r, p) || VariablesDiffer(t, r, p)
        || HeatFunctionsDiffer(t, r, p) || EquationsDiffer(t, r, p) || ExchangersDiffer(t, r, p)
        || DerivedCountsDiffer(t, r, p) || HeatNodesDiffer(t, r, p) || CommentsDiffer(t, r, p)
        || GroupsDiffer(t.Groups, r.Groups, "Groups", p) || GroupsDiffer(t.YieldGroups, r.YieldGroups, "Yield groups", p)
        || ExportDiffers(t, r, p);
}

}  // namespace

bool IsBDTChanged(const TaskModel& reference, QString& label)
{
    return IsBDTChanged(gTask, reference, label);
}

bool IsBDTChanged(TaskModel& task, const TaskModel& reference, QString& label)
{
    label.clear();
    // Declared outside the try block so that the handler can still read how far the comparison
    // came. Exceptions not derived from std::exception pass on to the caller.
    Place place;
    try {
        if (TaskDiffers(task, reference, place)) {
            label = place.label();
            return true;
        }
    } catch (const std::exception& e) {
        // A comparison that cannot be finished counts as a change, so that the
        // task is offered for saving.
        label = place.label();
        ReportError(QStringLiteral("IsBDTChanged"), label, ErrorInfo {0, QString::fromLocal8Bit(e.what())});
        return true;
    }
    label.clear();
    return false;
}

// The label is set before each group of comparisons and simply left standing on return, so it
// names the section without an item number.
bool IsLayoutChanged(const FlowsheetLayout& r, QString& label)
{
    const FlowsheetLayout& l = gLayout;
    const TaskModel& t = gTask;
    label = QStringLiteral("Streams");
    // The counts come from gTask and not from either layout, so the reference should belong to a
    // task with the same numbers of streams, nodes, exchangers and descriptions.
    for (int s = 1; s <= t.Streams.Count; ++s) {
        for (auto a : {&FlowsheetLayout::StreamDirection, &FlowsheetLayout::StreamLabelX,
                       &FlowsheetLayout::StreamLabelY, &FlowsheetLayout::SegmentCount})
            if (At(l.*a, r.*a, s))
                return true;
        // Segment counts were compared just above, so the count in l bounds the coordinates of
        // both layouts.
        for (int k = 1; k <= ValueAt(l.SegmentCount, s); ++k)
            for (auto a : {&FlowsheetLayout::SegmentX1, &FlowsheetLayout::SegmentY1, &FlowsheetLayout::SegmentX2,
                           &FlowsheetLayout::SegmentY2})
                if ((l.*a).At(s, k) != (r.*a).At(s, k))
                    return true;
    }
    label = QStringLiteral("Nodes");
    // Starts at 0 like the task comparison, so node 0 is included.
    for (int n = 0; n <= t.Nodes.Count; ++n)
        for (auto a : {&FlowsheetLayout::NodeX1, &FlowsheetLayout::NodeY1, &FlowsheetLayout::NodeX2,
                       &FlowsheetLayout::NodeY2})
            if (At(l.*a, r.*a, n))
                return true;
    label = QStringLiteral("Exchangers");
    for (int e = 1; e <= t.Exchangers.Count; ++e)
        for (auto a : {&FlowsheetLayout::ExchangerX, &FlowsheetLayout::ExchangerY, &FlowsheetLayout::ExchangerRadius})
            if (At(l.*a, r.*a, e))
                return true;
    label = QStringLiteral("Descriptions");
    for (int c = 1; c <= t.Comments.Count; ++c)
        if (At(l.CommentX, r.CommentX, c) || At(l.CommentY, r.CommentY, c))
            return true;
    label = QStringLiteral("Background carpet");
    if (l.PictureName != r.PictureName || l.PictureX1 != r.PictureX1 || l.PictureY1 != r.PictureY1
        || l.PictureX2 != r.PictureX2 || l.PictureY2 != r.PictureY2)
        return true;
    label.clear();
    return false;
}

bool IsTaskModified(const TaskModel& reference, const FlowsheetLayout& referenceLayout)
{
    QString label;
    // The task goes first: the layout is compared only when the task agrees, and then the counts
    // it loops over match the reference too. The label is dropped, but the recounts in gTask and a
    // possible error report still happen.
    return IsBDTChanged(reference, label) || IsLayoutChanged(referenceLayout, label);
}

}  // namespace voran
