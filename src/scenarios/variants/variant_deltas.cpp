/*
 * Turns the difference between two tasks into database rows and back. WriteVariantRows compares a
 * task with its base through VariantRowsOf and replaces the variant's stored rows; LoadVariant
 * goes the other way, copying the base and having ApplyVariant lay the rows over it. Rows refer to
 * variables by index, and the stored names are checked when they are applied, so a renamed or
 * shifted variable does not take another one's row. ApplyVariant needs the base values in the task
 * already, because unchanged variables have no row. MergeVariantChanges works in memory only,
 * carrying edits from one task into another.
 */
#include "scenarios/variants/variant_deltas.h"

#include "core/core.h"
#include "scenarios/variants/variant_records.h"
#include "scenarios/variants/variant_rows.h"

#include <cmath>
#include <optional>

namespace voran {

namespace {

// The kinds kept in plain lists, addressed by item alone with component 0. VariantRowsOf and
// MergeVariantChanges both walk this array; user equations and concentrations have loops of their
// own.
constexpr Kind kListKinds[] = {Kind::S, Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::V};

double rounded5(double x)
{
    return x == 0 ? 0 : RoundToSignificant(x, 5);
}

bool differs(double a, double b)
{
    // The test is negated so that a NaN on either side, for which the comparison is false, counts
    // as a difference.
    return !(std::fabs(a - b) < ZeroTolerance());
}

bool sameType(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString itemName(const TaskModel& t, Kind kind, int item)
{
    if (const VariableList* list = VariableListOfKind(t, kind))
        return list->Name.value(item);
    if (kind == Kind::UDE)
        return t.Equations.Name.value(item);
    return QString();
}

// The row of one variable (kind, item, component) when task `t` differs from
// the base in it; nothing otherwise.
std::optional<VariantValue> measuredRow(const TaskModel& t, const TaskModel& base, Kind kind, int item, int component)
{
    const QString type = GetRecordMeasType(t, kind, item, component).trimmed();
    // Both sides are rounded before they are compared, so a change beyond the fifth significant
    // digit makes no row: 100.001 and 100.002 both become 100.00.
    const double value = rounded5(GetRecordVariableValue(t, kind, item, component));
    const double error = rounded5(GetRecordMaxError(t, kind, item, component));
    const double baseValue = rounded5(GetRecordVariableValue(base, kind, item, component));
    const double baseError = rounded5(GetRecordMaxError(base, kind, item, component));
    const bool measured = type.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    const bool valueDiffers = differs(value, baseValue);
    // For a type other than M an equal type ends the matter, whatever the value and error are.
    // With M on both sides, 12.5 against 12.7 in the base gives a row.
    if (sameType(type, GetRecordMeasType(base, kind, item, component)) &&
        !(measured && (valueDiffers || differs(error, baseError))))
        return std::nullopt;
    VariantValue row;
    row.qtp = KindCode(kind);
    row.qid = item;
    row.cid = component;
    row.qut = GetVariableUnit(kind, item);
    row.mtp = type;
    // An M row carries its error even when only the type or the value changed, because applyValues
    // sets the error of an M variable from this field. The value goes in only when it differs;
    // without it, applying the row leaves the base value standing.
    if (measured)
        row.merr = ShortestNumberText(error);
    if (measured && valueDiffers)
        row.vval = ShortestNumberText(value);
    return row;
}

std::optional<double> parsedNumber(const QString& text)
{
    double x = 0;
    // An empty result tells the callers to leave the variable's present number alone.
    if (!TryParseNumber(text.trimmed(), x))
        return std::nullopt;
    return x;
}

void logNotFound(int vid, const QString& what)
{
    AppendToLog(gRunFiles.RunLog,
                QStringLiteral("Variant #%1: Variable [%2] not found !").arg(vid).arg(what));
}

// The type, error, zero and value rules of one applied row.
void applyValues(TaskModel& t, const VariantValue& row, Kind kind, int item, int component, int variantKind)
{
    const QString mtp = row.mtp.trimmed().toUpper();
    SetRecordMeasType(t, kind, item, component, mtp);
    // The type decides the error: Z zeroes both value and error, other types except M zero the
    // error, and M takes the stored error, keeping the present one when the text is not a number.
    if (mtp == QLatin1String("Z")) {
        SetRecordMeasuredValue(t, kind, item, component, 0);
        SetRecordMaxError(t, kind, item, component, 0);
    } else if (mtp != QLatin1String("M")) {
        SetRecordMaxError(t, kind, item, component, 0);
    } else if (const auto error = parsedNumber(row.merr)) {
        SetRecordMaxError(t, kind, item, component, *error);
    }
    // Runs for every type and after the zeroing above, so a stored value has the last word. For
    // kinds 1 and 2 it goes into the reconciled value as well.
    if (const auto value = parsedNumber(row.vval)) {
        SetRecordMeasuredValue(t, kind, item, component, *value);
        if (variantKind == 1 || variantKind == 2)
            SetRecordReconciledValue(t, kind, item, component, *value);
    }
}

struct FedItem {
    Kind kind = Kind::None;
    int item = 0;
    int component = 0;
};

// The items whose pre-processing function is equation `equation`.
QList<FedItem> itemsFedBy(const TaskModel& t, int equation)
{
    QList<FedItem> items;
    // Streams keep a record per item with the equation in it, the other lists plain equation
    // numbers, and the concentrations a table by stream and component, hence three separate
    // searches.
    for (int s = 1; s <= t.Streams.Count; ++s)
        if (ValueAt(t.FlowPreproc, s).Equation == equation)
            items.append({Kind::S, s, 0});
    const std::pair<Kind, const QList<int>*> lists[] = {
        {Kind::T, &t.TemperaturePreproc}, {Kind::P, &t.PressurePreproc}, {Kind::X, &t.WetnessPreproc},
        {Kind::EPS, &t.RoughnessPreproc}, {Kind::V, &t.AuxiliaryPreproc}};
    for (const auto& [kind, preproc] : lists)
        for (int i = 1; i <= GetRecordCount(t, kind); ++i)
            if (ValueAt(*preproc, i) == equation)
                items.append({kind, i, 0});
    for (int s = 1; s <= t.Streams.Count; ++s)
        for (int c = 1; c <= t.Components.Count; ++c)
            if (t.ConcPreproc.At(s, c) == equation)
                items.append({Kind::C, s, c});
    return items;
}

}  // namespace

VariantEngine& variantEngine()
{
    // One instance for the whole program, created on the first call. Handing out a reference lets
    // a caller install the function that ApplyVariant later finds here.
    static VariantEngine engine;
    return engine;
}

QList<VariantValue> VariantRowsOf(const TaskModel& t, const TaskModel& base, int vid)
{
    QList<VariantValue> rows;
    for (const Kind kind : kListKinds) {
        for (int i = 1; i <= GetRecordCount(t, kind); ++i) {
            // measuredRow fills in the general kind code; for a stream it is replaced below by the
            // code of the stream's own quantity, which ApplyVariant leads back to the list through
            // VariableListKind.
            const QString code = kind == Kind::S ? GetStreamQuantityCode(i) : KindCode(kind);
            if (auto row = measuredRow(t, base, kind, i, 0)) {
                row->qtp = code;
                row->qnm = itemName(t, kind, i);
                rows.append(*row);
            }
        }
    }
    for (int e = 1; e <= t.Equations.Count; ++e) {
        // The use kind is compared as a whole number, without rounding or tolerance, and travels
        // in mval, with merr and vval left unset. ApplyVariant reads it back from there.
        const int use = int(GetRecordVariableValue(t, Kind::UDE, e));
        if (use == int(GetRecordVariableValue(base, Kind::UDE, e)))
            continue;
        VariantValue row;
        row.qtp = KindCode(Kind::UDE);
        row.qid = e;
        row.qnm = t.Equations.Name.value(e);
        row.qut = QStringLiteral("1");
        row.mtp = QStringLiteral("N");
        row.mval = QString::number(use);
        rows.append(row);
    }
    for (int s = 1; s <= t.Streams.Count; ++s) {
        // Streams without a composition of their own get no concentration rows; ApplyVariant skips
        // such rows by the same test.
        if (!IsVariantConcentrationStream(t, s))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c) {
            if (auto row = measuredRow(t, base, Kind::C, s, c)) {
                row->qnm = t.Streams.Name.value(s);
                row->cnm = t.Components.Name.value(c);
                rows.append(*row);
            }
        }
    }
    for (VariantValue& row : rows)
        row.vid = vid;
    return rows;
}

bool WriteVariantRows(const TaskModel& task, const TaskModel& base)
{
    const int vid = task.Variant.Id;
    if (vid <= 0)
        return false;
    // The delete heads the list, so rows of variables that no longer differ disappear too. For a
    // task without differences it is the only statement.
    QList<SqlStatement> statements {SqlDeleteVariantValues(vid)};
    for (const VariantValue& row : VariantRowsOf(task, base, vid))
        statements.append(SqlInsertVariantValue(row));
    return RunVariantStatements(QStringLiteral("WriteVariantRows"), statements);
}

bool ApplyVariant(TaskModel& t, int vid, int& lastRow)
{
    lastRow = -1;
    const QList<VariantValue> rows = ReadVariantRows(vid);
    // Three rows give 2, none gives -1.
    lastRow = int(rows.size()) - 1;
    if (rows.isEmpty()) {
        CloseVariantsDb();
        return true;
    }
    QString description;
    QString param;
    ReadVariantHeader(vid, description, param);
    // A text that is not a number gives 0, and then applyValues leaves the reconciled values
    // alone.
    const int variantKind = param.trimmed().toInt();
    QList<int> switchedOn;
    for (const VariantValue& stored : rows) {
        QString code = stored.qtp.trimmed().toUpper();
        // A component number above 0 marks a concentration row, with the stream in qid; rows of
        // the plain lists are stored with 0.
        if (stored.cid > 0) {
            if (!IsVariantConcentrationStream(t, stored.qid))
                continue;
            // Both names have to match, since stream and component are looked up by index and
            // either list may have been edited after the rows were stored.
            if (t.Components.Name.value(stored.cid).compare(stored.cnm.trimmed(), Qt::CaseInsensitive) != 0 ||
                t.Streams.Name.value(stored.qid).compare(stored.qnm.trimmed(), Qt::CaseInsensitive) != 0) {
                logNotFound(vid, code + u'<' + stored.qnm + u',' + stored.cnm + u'>');
                continue;
            }
            applyValues(t, stored, Kind::C, stored.qid, stored.cid, variantKind);
            continue;
        }
        // A row stored under the bare code S gets the stream's quantity code first, the form in
        // which VariantRowsOf writes stream rows.
        if (code == QLatin1String("S"))
            code = GetStreamQuantityCode(stored.qid);
        const Kind kind = ParseKind(code);
        const Kind listKind = VariableListKind(kind);
        if (itemName(t, listKind, stored.qid).compare(stored.qnm.trimmed(), Qt::CaseInsensitive) != 0) {
            logNotFound(vid, stored.qtp + u'<' + stored.qnm + u'>');
            continue;
        }
        if (kind == Kind::UDE) {
            if (const auto use = parsedNumber(stored.mval)) {
                // Reading the kind before and after the write finds the functions that go from
                // unused to used; one that was in use already is not put on the list.
                const int before = t.Equations.Kind.value(stored.qid);
                SetRecordMeasuredValue(t, Kind::UDE, stored.qid, 0, *use);
                if (before == kEquationPreprocessingUnused && t.Equations.Kind.value(stored.qid) == kEquationPreprocessing)
                    switchedOn.append(stored.qid);
            }
            continue;
        }
        applyValues(t, stored, listKind, stored.qid, 0, variantKind);
    }
    // A function switched on feeds its items once every row is in place.
    for (int equation : switchedOn) {
        for (const FedItem& item : itemsFedBy(t, equation)) {
            // The evaluator is optional. With or without it, the item's current value is then
            // copied into its reconciled value.
            if (const auto& evaluate = variantEngine().evaluatePreprocessing)
                evaluate(item.kind, item.item, item.component);
            SetRecordReconciledValue(t, item.kind, item.item, item.component,
                                     GetRecordVariableValue(t, item.kind, item.item, item.component));
        }
    }
    CloseVariantsDb();
    return true;
}

bool LoadVariant(TaskModel& task, int vid, const TaskModel& base)
{
    if (vid <= 0 || !VariantsFileExists())
        return false;
    QString description;
    QString param;
    // The header is read before the task is overwritten, so a missing variant leaves the task
    // untouched.
    if (!ReadVariantHeader(vid, description, param))
        return false;
    // The copy replaces the variant fields too, so they are set after it.
    task = base;
    task.Variant.Id = vid;
    task.Variant.Description = description;
    task.Variant.Param = param.trimmed().toInt();
    task.Variant.Spare = 0;
    int lastRow = -1;
    return ApplyVariant(task, vid, lastRow);
}

void MergeVariantChanges(const TaskModel& current, const TaskModel& loaded, TaskModel& merged)
{
    // A three-way merge: type, value and error are judged separately, and one that `current`
    // shares with `loaded` leaves `merged` as it is. With 10 loaded and 12 current, merged gets
    // 12; with 10 in both, whatever merged holds stays. Values are not rounded here, unlike in
    // measuredRow.
    const auto mergeOne = [&](Kind kind, int item, int component) {
        const QString type = GetRecordMeasType(current, kind, item, component);
        if (!sameType(type, GetRecordMeasType(loaded, kind, item, component)))
            SetRecordMeasType(merged, kind, item, component, type);
        const double value = GetRecordVariableValue(current, kind, item, component);
        if (differs(value, GetRecordVariableValue(loaded, kind, item, component)))
            SetRecordMeasuredValue(merged, kind, item, component, value);
        const double error = GetRecordMaxError(current, kind, item, component);
        if (differs(error, GetRecordMaxError(loaded, kind, item, component)))
            SetRecordMaxError(merged, kind, item, component, error);
    };
    for (const Kind kind : kListKinds)
        for (int i = 1; i <= GetRecordCount(current, kind); ++i)
            mergeOne(kind, i, 0);
    for (int e = 1; e <= current.Equations.Count; ++e) {
        const double use = GetRecordVariableValue(current, Kind::UDE, e);
        if (differs(use, GetRecordVariableValue(loaded, Kind::UDE, e)))
            SetRecordMeasuredValue(merged, Kind::UDE, e, 0, use);
    }
    // Runs over the streams from index 0, without the own-composition test that VariantRowsOf
    // applies.
    for (int s = 0; s <= current.Streams.Count; ++s)
        for (int c = 1; c <= current.Components.Count; ++c)
            mergeOne(Kind::C, s, c);
}

}  // namespace voran
