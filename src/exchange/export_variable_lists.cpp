/*
 * Flattens the task into lists that exports and listings can walk. ExportVariables gathers the
 * variables in a common form, and EntryWriter makes up to three entries of each one: measured,
 * reconciled and error value, converted to the export unit. GetResultVariableList runs the two
 * over the global task and adds the QMIN entry last. GetTaskVariableArrays goes the other way and
 * lists the variables whose measurement definition has a tag, for the global task or one passed
 * in. Both list functions leave one empty entry when they find nothing.
 */
#include "exchange/export_variable_lists.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/export_tags.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <cmath>

namespace voran {

namespace {

// A variable as the result list visits it.
struct ExportVariable {
    QString valueKind;  // S, C, T, P, X, EPS, V, RE, HTC, Q: names, definitions, units
    QString kind;       // the entry's kind (for a stream its quantity code)
    int index = 0;      // the entry's index (RE: the reactor's node)
    int subIndex = 0;
    int unitIndex = 0;  // the item the unit conversion reads
    QString typeLetter;
    QString exportTag;
    QString taskUnit;
    QString description;
    double measured = 0;
    double reconciled = 0;
    double calculatedError = 0;
    // Set by Result: such a variable gets neither a measured nor an error entry.
    bool reconciledOnly = false;
};

ExportVariable FromList(const QString& kind, const VariableList& list, int i)
{
    // The kind and valueKind start out equal, and Stream replaces the first afterwards. Only the
    // first letter of the type is kept, because add compares it with a single letter.
    ExportVariable v;
    v.kind = v.valueKind = kind;
    v.index = v.unitIndex = i;
    v.typeLetter = list.Type.value(i).left(1);
    v.exportTag = list.ExportTag.value(i);
    v.taskUnit = GetVariableUnit(ParseKind(kind), i);
    v.description = GetVariableTextOrBasis(ParseKind(kind), i, 0);
    v.measured = list.MeasuredValue.value(i);
    v.reconciled = list.CalculatedValue.value(i);
    v.calculatedError = list.CalculatedError.value(i);
    return v;
}

ExportVariable Stream(int s)
{
    // Only kind becomes the quantity code. The valueKind stays "S", since definitions, generated
    // tags and unit conversions are looked up by it, with unitIndex naming the stream.
    ExportVariable v = FromList(QStringLiteral("S"), gTask.Streams, s);
    v.kind = GetStreamQuantityCode(s);
    v.description = GetVariableTextOrBasis(ParseKind(v.kind), s, 0);
    return v;
}

// A concentration reads type, values and export tag at the row
// of the stream's composition master.
ExportVariable Concentration(int s, int j)
{
    const ComponentList& c = gTask.Components;
    // If stream 5 has stream 2 as its master, the numbers and the tag come from row 2, while the
    // entry's index, unit and description remain those of stream 5.
    const int row = gTask.Master.value(s);
    const QString kind = QStringLiteral("C");
    ExportVariable v;
    v.kind = v.valueKind = kind;
    v.index = v.unitIndex = s;
    v.subIndex = j;
    v.typeLetter = c.ConcType.At(row, j).left(1);
    v.exportTag = c.ConcExportTag.At(row, j);
    v.taskUnit = GetVariableUnit(ParseKind(kind), s);
    v.description = GetVariableTextOrBasis(ParseKind(kind), s, j);
    v.measured = c.ConcMeasured.At(row, j);
    v.reconciled = c.ConcCalculated.At(row, j);
    v.calculatedError = c.ConcCalculatedError.At(row, j);
    return v;
}

// Reaction extents, heat-transfer coefficients and heat duties: results only.
ExportVariable Result(
    const QString& kind, int index, int subIndex, double value, const QString& exportTag, const QString& description)
{
    // The letter "N" matches neither "M" nor "F". The calculated error keeps its default of 0,
    // which must not be taken for a real error; reconciledOnly keeps it out of the list.
    ExportVariable v;
    v.kind = v.valueKind = kind;
    v.index = v.unitIndex = index;
    v.subIndex = subIndex;
    v.typeLetter = QStringLiteral("N");
    v.exportTag = exportTag;
    v.taskUnit = GetKindUnit(ParseQuantityCode(kind));
    v.description = description;
    v.reconciled = value;
    v.reconciledOnly = true;
    return v;
}

// Every variable of the task in the order of the result list.
QList<ExportVariable> ExportVariables()
{
    const TaskModel& t = gTask;
    QList<ExportVariable> all;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        all.append(Stream(s));
        // Concentrations follow their stream directly. This test differs from the
        // IsMultiComponentStream test in GetTaskVariableArrays, so the two lists can hold
        // different concentrations.
        if (t.Components.Count > 1 && t.Energy.value(s) != 1)
            for (int j = 1; j <= t.Components.Count; ++j)
                all.append(Concentration(s, j));
    }
    const struct {
        const char* kind;
        const VariableList* list;
    } lists[] = {{"T", &t.Temperatures}, {"P", &t.Pressures}, {"X", &t.Wetnesses}, {"EPS", &t.Roughnesses},
        {"V", &t.Auxiliaries}};
    for (const auto& l : lists)
        for (int i = 1; i <= l.list->Count; ++i)
            all.append(FromList(QString::fromLatin1(l.kind), *l.list, i));
    const QString re = KindCode(Kind::RE);
    // The entry's index is the reactor's node, while the extent, its tag and its description are
    // read by the reactor number r. Swapping the two would name the wrong item wherever node and
    // reactor numbers differ.
    for (int r = 1; r <= t.Reactors.Count; ++r)
        for (int k = 1; k <= t.Reactors.ReactionCount.value(r); ++k)
            all.append(Result(re, t.Reactors.Node.value(r), k, t.Reactors.Extent.At(r, k),
                t.Reactors.ExtentTag.At(r, k), GetVariableTextOrBasis(Kind::RE, r, k)));
    for (int e = 1; e <= t.Exchangers.Count; ++e)
        all.append(Result(KindCode(Kind::HTC), e, 0, t.Exchangers.Htc.value(e), t.Exchangers.HtcTag.value(e),
            t.Exchangers.Description.value(e)));
    for (int e = 1; e <= t.Exchangers.Count; ++e)
        all.append(Result(QStringLiteral("Q"), e, 0, t.Exchangers.HeatDuty.value(e), t.Exchangers.HeatDutyTag.value(e),
            t.Exchangers.Description.value(e)));
    return all;
}

// Writes the entries of the variables for one target.
class EntryWriter {
public:
    // Both arguments are kept as references, so the target and the list must outlive the writer.
    EntryWriter(const ExportTargetRow& target, QList<ResultEntry>& entries)
        : target_(target)
        , entries_(entries)
    {
    }

    // Adds the entries of a variable (none when it has no own tag while only
    // variables with one are listed); false when a value cannot be converted.
    bool add(const ExportVariable& v)
    {
        // Results have no definition, only the unit of their kind.
        const MeasurementSpec d = GetVariableMeasurement(ParseKind(v.valueKind), v.unitIndex, v.subIndex);
        const QString importTag = d.Tag;
        // A result keeps the unit of its kind even without a tag; for other variables a definition
        // without a tag contributes no unit either.
        const QString importUnit = v.reconciledOnly || !d.Tag.isEmpty() ? d.Unit : QString();
        QString ownTag, exportUnit;
        SplitTagAndUnit(v.exportTag, importUnit, ownTag, exportUnit, true);
        // A tag without a unit of its own or of a definition is exported in the
        // task unit, never in an empty unit that no conversion knows.
        if (exportUnit.isEmpty())
            exportUnit = v.taskUnit;
        // With this option set, a variable without an own tag is passed over before a tag is
        // generated. That counts as success, so the list goes on.
        if (ownTag.isEmpty() && gTask.OutOfExportValues.value(3) != 0)
            return true;
        const QString generated = GetTargetTagText(ParseKind(v.valueKind), v.index, v.subIndex, target_);
        importTag_ = importTag;
        importUnit_ = importUnit;
        // Armed once for each variable: the first attempt below takes the import tag and unit and
        // clears the flag, so that later entries of the variable do not repeat them.
        importPending_ = true;
        const bool measured =
            v.typeLetter == QLatin1String("M") || (v.typeLetter == QLatin1String("F") && !importTag.isEmpty());
        // A negative calculated error marks a value the solution could not determine. Its
        // reconciled entry is still listed, with the missing-value marker, and its error entry is
        // left out.
        const bool undetermined = IsNegative(v.calculatedError);
        if (measured && !v.reconciledOnly
            && !attempt(v, kExportMeasured, ownTag, exportUnit, generated, v.measured, false))
            return false;
        if (!attempt(v, kExportReconciled, ownTag, exportUnit, generated, v.reconciled, undetermined))
            return false;
        return undetermined || v.reconciledOnly
            || attempt(v, kExportError, ownTag, exportUnit, generated, v.calculatedError, false);
    }

private:
    bool attempt(const ExportVariable& v, int column, const QString& ownTag, const QString& exportUnit,
        const QString& generated, double value, bool missing)
    {
        ResultEntry e;
        e.Tag = GetTargetColumnText(ownTag, target_, column);
        e.Unit = exportUnit;
        // The export unit belongs to the own tag. When the generated tag takes over, the value
        // goes out in the task unit instead.
        if (e.Tag.isEmpty()) {
            e.Tag = GetTargetColumnText(generated, target_, column);
            e.Unit = v.taskUnit;
        }
        if (importPending_) {
            e.ImportTag = importTag_;
            e.ImportUnit = importUnit_;
            importPending_ = false;
        }
        // Neither tag gives a text for this column, so nothing is listed for it; this is no
        // failure.
        if (e.Tag.isEmpty())
            return true;
        // The column indexes this array, so the kExport constants have to number measured,
        // reconciled and error in this order.
        static const char* const kValueKinds[] = {"M", "C", "E"};
        e.ValueKind = QString::fromLatin1(kValueKinds[column]);
        e.Description = v.description;
        e.Kind = ParseKind(v.kind);
        e.Index = v.index;
        e.SubIndex = v.subIndex;
        // The marker is stored as it is; running it through a conversion would turn it into an
        // ordinary number.
        if (missing) {
            e.Value = kMissingValue;
        } else {
            const UnitValue converted = ConvertFromTaskUnit(ParseQuantityCode(v.valueKind), e.Unit, value, v.unitIndex);
            if (!converted)
                return false;
            e.Value = converted.value();
            if (column == kExportError) {
                // Offsets of the unit (C against K) cancel in a difference.
                const UnitValue zero = ConvertFromTaskUnit(ParseQuantityCode(v.valueKind), e.Unit, 0.0, v.unitIndex);
                if (!zero)
                    return false;
                e.Value -= zero.value();
            }
        }
        entries_.append(e);
        return true;
    }

    const ExportTargetRow& target_;
    QList<ResultEntry>& entries_;
    QString importTag_, importUnit_;
    bool importPending_ = false;
};

ResultEntry QminEntry()
{
    const QString qminTag = gTask.QminTag;
    QString tag, unit;
    SplitTagAndUnit(qminTag, QStringLiteral("1"), tag, unit, true);
    ResultEntry e;
    // A blank QminTag gives the prefix followed by the kind's code and an empty unit. A tag
    // without a unit gets the unit "1".
    e.Tag = tag.isEmpty() ? gTaskData.ExportPrefix.trimmed() + KindCode(Kind::QMIN) : tag;
    e.Unit = qminTag.trimmed().isEmpty() ? QString() : unit.isEmpty() ? QStringLiteral("1") : unit;
    e.Value = GetQmin();
    e.ValueKind = QStringLiteral("C");
    e.Description = GetText(1631);
    e.Kind = Kind::QMIN;
    e.Index = 1;
    return e;
}

}  // namespace

int GetResultVariableList(ResultVariableList& list)
{
    list.Entries.clear();
    list.Qmin = GetQmin();
    ExportTargetRow target;
    // An unregistered target does not stop the run: found only decides which code is returned if
    // the list stays empty.
    const bool found = ReadExportTarget(gTask.Target, target);
    EntryWriter writer(target, list.Entries);
    // The first value that cannot be converted ends the run, and the entries added before it
    // remain in the list. Callers have to check the result before using them.
    for (const ExportVariable& v : ExportVariables())
        if (!writer.add(v))
            return -kUnitDivisionErrorNumber;
    // The quality measure accompanies other entries, or stands alone when the task gives it a tag
    // of its own.
    if (!list.Entries.isEmpty() || !gTask.QminTag.trimmed().isEmpty())
        list.Entries.append(QminEntry());
    if (!list.Entries.isEmpty())
        return 0;
    list.Entries = {ResultEntry {}};
    if (gTask.Target.trimmed().isEmpty())
        return kResultListNoTarget;
    return found ? kResultListNoEntry : kResultListUnknownTarget;
}

bool IsConcentrationExcluded(Kind kind, int stream, int component)
{
    if (kind != Kind::C)
        return false;
    const ComponentList& c = gTask.Components;
    const int row = gTask.Master.value(stream);
    // An own export tag is an explicit wish and overrides the tests below.
    if (!c.ConcExportTag.At(row, component).trimmed().isEmpty())
        return false;
    if (!IsMultiComponentStream(stream))
        return true;
    if (!c.ConcType.At(row, component).startsWith(QLatin1Char('F')))
        return false;
    const double measured = c.ConcMeasured.At(row, component);
    const double reconciled = c.ConcCalculated.At(row, component);
    double maxError = c.ConcMaxError.At(row, component);
    // A negative maximum error is a percentage of the reconciled value: -5 at a reconciled 40
    // gives 2, and at a reconciled 0 it gives 0.
    if (IsNegative(maxError))
        maxError = std::fabs(maxError * reconciled / 100.0);
    return IsNearZero(measured) && IsNearZero(reconciled) && IsNearZero(maxError);
}

int GetTaskVariableArrays(QList<MeasuredVariable>& list, ListedError error)
{
    return GetTaskVariableArrays(gTask, list, error);
}

int GetTaskVariableArrays(const TaskModel& t, QList<MeasuredVariable>& list, ListedError error)
{
    list.clear();
    // kind: as the definition is read; listedKind: as the list names it.
    auto add = [&](const QString& kind, const QString& listedKind, int index, int component) {
        // For a stream the definition is read by "S", while the listed kind is its quantity code.
        // Variables without a tag in their definition are skipped.
        const MeasurementSpec d = GetVariableMeasurement(t, ParseKind(kind), index, component);
        if (d.Tag.isEmpty())
            return;
        const Kind k = ParseKind(kind);
        // The caller chooses which error fills the one Error field; the other is not listed.
        const double errorValue = error == ListedError::Maximum ? GetMeasurementError(t, k, index, component)
                                                                : GetVariableExtraValue(t, k, index, component);
        list.append({d.Source, d.Tag, index, component, listedKind, GetRecordMeasType(t, k, index, component),
            GetMeasuredValue(t, k, index, component), GetReconciledValue(t, k, index, component), errorValue, d.Unit,
            d.Threshold, d.Flag, d.Reference});
    };
    const QString stream = QStringLiteral("S"), concentration = QStringLiteral("C");
    for (int i = 1; i <= t.Streams.Count; ++i) {
        add(stream, GetStreamQuantityCode(t, i), i, 0);
        if (IsMultiComponentStream(t, i))
            for (int j = 1; j <= t.Components.Count; ++j)
                add(concentration, concentration, i, j);
    }
    const struct {
        const char* kind;
        const VariableList* list;
    } lists[] = {{"T", &t.Temperatures}, {"P", &t.Pressures}, {"X", &t.Wetnesses}, {"EPS", &t.Roughnesses},
        {"V", &t.Auxiliaries}};
    for (const auto& l : lists) {
        const QString kind = QString::fromLatin1(l.kind);
        for (int i = 1; i <= l.list->Count; ++i)
            add(kind, kind, i, 0);
    }
    if (!list.isEmpty())
        return 0;
    list = {MeasuredVariable {}};
    return kNoImportTag;
}

}  // namespace voran
