/*
 * Turns variables of the task into import rows and fills them with values read from data sources
 * or from the history. The rows are built either from the task's whole variable list or from the
 * variables a grid names, and ImportRows then reads them one after the other for a single point in
 * time. Each text read is first cut at its threshold and tested in the unit it came in, and only
 * then converted into the task's unit. ImportRowsRun travels through all rows; its result flags
 * are only ever raised here, so each reading needs a fresh run.
 */
#include "exchange/import_rows.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/export_variable_lists.h"
#include "exchange/source_reading.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

// A row with this source ID skips the reading and keeps the value it was built with.
const QString kNotRead = QStringLiteral("?");
const QString kStockMarker = QStringLiteral("&PZ");

// The row starts with the task's own measured value, which ImportRowValue later compares with the
// reading to set run.Changed. The source ID is trimmed and put in upper case here so that
// ListImportSources can compare IDs directly.
ImportRow RowOf(const MeasuredVariable& v)
{
    ImportRow row;
    row.SourceId = v.SourceId.trimmed().toUpper();
    row.Tag = v.Tag;
    row.Index = v.Index;
    row.Component = v.Component;
    row.Kind = v.Kind;
    row.Type = v.Type;
    row.Value = v.Measured;
    row.Calculated = v.Reconciled;
    row.CalculatedError = v.Error;
    row.Unit = v.Unit;
    row.Threshold = v.Threshold;
    row.LetterFlag = v.LetterFlag;
    row.Reference = v.Reference;
    return row;
}

// For these kinds a reading below the threshold is set to zero; for the others it is raised to the
// threshold.
bool IsFlowLikeKind(const QString& kind)
{
    static const QStringList kinds {"S", "MF", "M", "HF", "C", "X", "EPS", "V"};
    return kinds.contains(kind);
}

QString NumberText(double value)
{
    return CStrNumber(value);
}

}  // namespace

RowLabels DescribeImportRow(const TaskModel& task, ImportMethod method, const ImportRow& row)
{
    RowLabels labels;
    labels.tag = GetText(1001) + u' ' + row.Tag + QStringLiteral("; ");
    const QString where = method == ImportMethod::Sources ? row.SourceId : GetHistoryDbName();
    labels.source = GetText(1157) + u' ' + where + QStringLiteral("; ");
    // Reading by variable does not use the tag, so the variable's label takes its place. The
    // source text also gets the variable in front: C of stream 4, component 2, gives "[C<4:2>]; ",
    // and T number 7 gives "[T<7>]; ".
    if (method == ImportMethod::HistoryByVariable) {
        labels.tag = GetText(184) + QStringLiteral(" '") + GetVariableLabel(task, ParseKind(row.Kind), row.Index, row.Component) +
                     QStringLiteral("'; ");
        labels.source = QStringLiteral("[") + row.Kind + u'<' + QString::number(row.Index) +
                        (row.Component > 0 ? u':' + QString::number(row.Component) : QString()) +
                        QStringLiteral(">]; ") + labels.source;
    }
    return labels;
}

namespace {

void LogLine(const QString& text)
{
    AppendToLog(gRunFiles.RunLog, QStringLiteral("... ") + text);
}

// The stream a stock companion's values are kept under in the history: the
// stream named by the part of its name before "&".
int HistoryStream(const TaskModel& task, int stream)
{
    const QString name = GetVariableName(task, Kind::S, stream);
    if (!name.contains(kStockMarker, Qt::CaseInsensitive))
        return stream;
    // For "F12&PZ" the stream "F12" is looked up. If there is none, the companion's own number is
    // kept.
    const int base = FindVariableIndex(task, Kind::S, name.section(u'&', 0, 0));
    return base > 0 ? base : stream;
}

}  // namespace

QList<ImportRow> BuildTaskImportRows(const TaskModel& task, bool& firstSourceEmpty)
{
    QList<MeasuredVariable> list;
    const int result = GetTaskVariableArrays(task, list, ListedError::Calculated);
    // Set before the result is tested, so the caller gets a defined answer even when no rows are
    // returned.
    firstSourceEmpty = list.isEmpty() || list.first().SourceId.trimmed().isEmpty();
    QList<ImportRow> rows;
    if (result != 0)
        return rows;
    for (const MeasuredVariable& v : list)
        rows.append(RowOf(v));
    return rows;
}

// The result can be shorter than the grid, and a row's index can differ from the grid's, so rows
// must be matched by kind, index and component and not by position. Value stays 0, so with these
// rows run.Changed tells whether a reading differs from zero, not from the task's value.
QList<ImportRow> LoadRowsFromGrid(const TaskModel& task, const Table2D<QString>& grid)
{
    QList<ImportRow> rows;
    if (!grid.IsCreated() || grid.At(0, 0).trimmed().isEmpty())
        return rows;
    for (int r = 0; r <= grid.Upper1(); ++r) {
        const QString kind = grid.At(r, 6).trimmed().toUpper();
        int index = grid.At(r, 7).trimmed().toInt();
        const int component = grid.At(r, 8).trimmed().toInt();
        const QString name = grid.At(r, 0).trimmed();
        if (kind == QLatin1String("C")) {
            // The stream's name stands between the angle brackets: "X<F3>" is cut to "F3>" and
            // then to "F3".
            const QString streamName = name.section(u'<', 1).section(u'>', 0, 0);
            if (GetVariableName(task, Kind::S, index).contains(kStockMarker, Qt::CaseInsensitive))
                index = FindVariableIndex(task, Kind::S, streamName);
            const int master = ValueAt(task.Master, index);
            // The definition of a concentration is looked up at the master, so the index has to
            // change before GetVariableMeasurement is called.
            if (master > 0)
                index = master;
        } else if (GetVariableName(task, VariableListKind(ParseKind(kind)), index)
                       .contains(kStockMarker, Qt::CaseInsensitive)) {
            index = FindVariableIndex(task, VariableListKind(ParseKind(kind)), name);
        }
        // An empty or non-numeric index cell gives 0, and a name that is not found also ends here;
        // the grid row is dropped.
        if (index < 1)
            continue;
        const MeasurementSpec d = GetVariableMeasurement(task, ParseKind(VariableListKind(kind)), index, component);
        if (d.Source.isEmpty() || d.Tag.isEmpty())
            continue;
        ImportRow row;
        row.SourceId = d.Source.trimmed().toUpper();
        row.Tag = d.Tag;
        row.Index = index;
        row.Component = component;
        // A stream row reads and converts in its stream's own quantity.
        row.Kind = VariableListKind(kind) == QLatin1String("S") ? GetStreamQuantityCode(task, index) : kind;
        row.Type = GetRecordMeasType(task, VariableListKind(ParseKind(kind)), index, component);
        row.Unit = d.Unit;
        row.Threshold = d.Threshold;
        row.LetterFlag = d.Flag;
        rows.append(row);
    }
    return rows;
}

void ListImportSources(const QList<ImportRow>& rows, QStringList& used, QStringList& unregistered)
{
    used.clear();
    unregistered.clear();
    // The register is loaded on first need; an empty one would make every named source look
    // unregistered.
    if (gSources.Count == 0)
        LoadSources(QString());
    QStringList named;
    for (const ImportRow& row : rows)
        if (!row.SourceId.isEmpty() && !named.contains(row.SourceId))
            named.append(row.SourceId);
    if (named.contains(kNotRead))
        used.append(kNotRead);
    // Walking the register, which counts from 1, and not the rows puts `used` in register order.
    // The second test keeps an ID that is registered twice from being listed twice.
    for (int i = 1; i <= gSources.Count; ++i) {
        const QString id = gSources[i].ID.trimmed().toUpper();
        if (named.contains(id) && !used.contains(id))
            used.append(id);
    }
    for (const QString& id : named)
        if (id != kNotRead && FindSourceIndex(id) < 1)
            unregistered.append(id);
}

// The value, the threshold and the validity test are all taken in check.Unit; converting to the
// task's unit is left to the caller. `missing` is only ever set to true, so the caller has to
// start it at false.
bool CheckImportedValue(const TaskModel& task, const ValueCheck& check, const QString& valueText, double& value,
                        bool& missing, QString& message)
{
    const QString labels = check.Label1 + check.Label2;
    const bool reads = TryParseNumber(valueText.trimmed(), value);
    if (!reads)
        value = 0;
    bool valid = false;
    bool zeroMeasurement = false;
    if (reads) {
        double threshold = 0;
        // Only a reading below the threshold is cut; a threshold text that is no number switches
        // the cut off. With a threshold of 5, a T reading of 3 gives 3 - 5 = -2 and becomes 5,
        // while a flow of 3 is set to 0.
        if (TryParseNumber(check.Threshold, threshold) && IsNegative(value - threshold)) {
            QString line;
            if (!IsFlowLikeKind(check.Kind)) {
                value = threshold;
                line = labels + GetText(2130) + QStringLiteral(" (") + check.Threshold + u')';
            } else {
                value = 0;
                DefaultUnmeasuredValue(task, ParseKind(check.Kind), check.Type, check.Unit, value);
            }
            // Tested after the cut because DefaultUnmeasuredValue may have changed the zero. A
            // result of zero replaces the threshold line, so at most one line is logged.
            if (IsNearZero(value))
                line = labels + GetText(1810);
            if (!line.isEmpty())
                LogLine(line);
        }
        // The test sees the value after the cut, so a reading raised to its threshold is judged by
        // the threshold.
        valid = IsValueValidForType(task, ParseKind(check.Kind.trimmed().toUpper()), check.Type, check.Unit, value,
                                    zeroMeasurement);
    }
    // A text that is no number, and a value that cannot be for its kind
    // (below absolute zero, a negative absolute pressure), count as missing.
    if (!reads || !valid) {
        message = labels + (valueText.trimmed().isEmpty()
                                ? GetText(1611)
                                : GetText(1002) + u' ' + valueText.trimmed() + QStringLiteral(" (") + GetText(1102) + u')');
        value = kMissingValue;
        missing = true;
        return false;
    }
    // An accepted value can still carry a message, so the caller must log the text whatever the
    // result is.
    if (zeroMeasurement)
        message = labels + GetText(1002) + u' ' + NumberText(value) + QStringLiteral(" (") + GetText(1162) + u')';
    else if (check.Type.trimmed().toUpper().startsWith(u'N') && IsNearZero(value))
        message = labels + GetText(130) + QStringLiteral(" (") + GetText(1625) + QStringLiteral(": ") +
                  valueText.trimmed() + u')';
    return true;
}

void ImportRowValue(const TaskModel& task, ImportRowsRun& run, ImportRow& row, double time)
{
    // Pending events are handled first so that a stop raised by the user is seen before a possibly
    // slow read. A stopped row is left untouched.
    YieldToEvents();
    if (run.stopped())
        return;
    const RowLabels labels = DescribeImportRow(task, run.Method, row);
    bool missing = false;
    QString message;
    const QString timeText = FormatDateTimeText(time).left(16);
    const bool history = run.Method != ImportMethod::Sources;

    // Used when the history has no value for the row. Callers also clear `read`, or the empty text
    // would go through the check.
    auto setRowMissing = [&] {
        message = labels.source + labels.tag + GetText(968);
        row.Value = kMissingValue;
        missing = true;
    };

    bool skip = row.SourceId == kNotRead;
    // In import-only mode a closed history is not queried. The row keeps its value and still
    // passes the missing test at the end.
    if (!skip && run.ImportOnly && history)
        skip = !IsHistOpen();
    if (!skip) {
        // Any letter flag, not only "L", asks for the last value.
        const bool last = !row.LetterFlag.isEmpty();
        QString valueText;
        QString kind = row.Kind;
        QString unit = row.Unit;
        bool read = true;
        if (run.Method == ImportMethod::Sources) {
            const int source = FindSourceIndex(row.SourceId);
            // An unregistered source does not make the row missing: it keeps its value and
            // run.RowFailed is raised instead.
            if (source < 1) {
                message = labels.source + GetText(1158);
                run.RowFailed = true;
                read = false;
            } else if (!ReadSourceValue(
                           source, row.Tag, time, task.BalancingPeriod, last, QStringLiteral("AVG"), valueText)) {
                // `read` stays true, so the emptied text goes on to CheckImportedValue, which
                // fails it and so gives the row the missing marker. This message is logged at once
                // because the check's own message replaces it below.
                valueText.clear();
                missing = true;
                message = labels.source + GetText(1001) + QStringLiteral(" '") + row.Tag + QStringLiteral("' ") +
                          GetText(488);
                LogLine(message);
            }
        } else if (run.Method == ImportMethod::HistoryByTag) {
            HistValue found;
            if (!QueryHistoryTagValue(row.Tag, timeText, last, QStringLiteral("MVAL"), found) ||
                found.Value.trimmed().isEmpty()) {
                setRowMissing();
                read = false;
            } else {
                // Kind and unit of the history record apply to the value it holds; row.Kind itself
                // does not change.
                kind = found.Type.trimmed().isEmpty() ? row.Kind : found.Type.trimmed();
                valueText = found.Value;
                unit = found.Unit;
            }
        } else {
            const QString code = VariableListKind(row.Kind) == QLatin1String("S")
                                     ? GetStreamQuantityCode(task, row.Index)
                                     : row.Kind;
            // Only streams and concentrations can belong to a stock companion's stream here, so
            // the other kinds are queried under their own index.
            const int item = code == QLatin1String("C") || VariableListKind(code) == QLatin1String("S")
                                 ? HistoryStream(task, row.Index)
                                 : row.Index;
            HistValue found;
            bool any = QueryHistoryVariableValue(ParseKind(code), item, row.Component, timeText, last, QStringLiteral("RVAL"),
                                                 found) &&
                       !found.Value.trimmed().isEmpty();
            // MVAL is asked only when RVAL is absent or blank.
            if (!any)
                any = QueryHistoryVariableValue(ParseKind(code), item, row.Component, timeText, last, QStringLiteral("MVAL"),
                                                found) &&
                      !found.Value.trimmed().isEmpty();
            if (!any) {
                setRowMissing();
                read = false;
            } else {
                valueText = found.Value;
                unit = found.Unit;
                // The type found must be in the row before the check is set up, because the check
                // tests the value by its type.
                if (!found.Type.trimmed().isEmpty())
                    row.Type = found.Type.trimmed().toUpper();
            }
        }
        if (read) {
            const ValueCheck check {kind, row.Type, unit, row.Threshold, labels.source, labels.tag};
            double value = 0;
            bool rowMissing = false;
            QString checkMessage;
            if (!CheckImportedValue(task, check, valueText, value, rowMissing, checkMessage)) {
                WriteDebugLog({run.ImportOnly ? QStringLiteral("Tag '") + row.Tag + QStringLiteral("': missing value")
                                              : QStringLiteral("Tag '") + row.Tag + QStringLiteral("': improper value ") +
                                                    valueText + u' ' + unit});
                row.Value = kMissingValue;
                missing = true;
            } else {
                // A kind read from the history may come in any letter case.
                const QuantityCode quantity = ParseQuantityCode(kind.trimmed().toUpper());
                const UnitValue converted = ConvertToTaskUnit(task, quantity, unit, value, row.Index);
                if (!converted) {
                    // A unit the program cannot convert gives no value at all.
                    WriteDebugLog({QStringLiteral("Tag '") + row.Tag + QStringLiteral("': unit ") + unit +
                                   QStringLiteral(" cannot be converted")});
                    checkMessage = labels.source + labels.tag + GetText(1002) + u' ' + valueText.trimmed() + u' ' +
                                   unit + QStringLiteral(" (") + GetText(1102) + u')';
                    row.Value = kMissingValue;
                    missing = true;
                } else {
                    // This has to come before the new value overwrites the old one. A row that
                    // turns out missing does not raise Changed.
                    if (!IsNearZero(converted.value() - row.Value))
                        run.Changed = true;
                    row.Value = converted.value();
                    // Unit names what was read, while Value is already in the task's unit.
                    row.Unit = unit;
                    double threshold = 0;
                    // The threshold is converted along with the value so that the two stay
                    // comparable in the task's unit. If it cannot be converted, its text stays as
                    // it was.
                    if (TryParseNumber(row.Threshold, threshold)) {
                        const UnitValue t = ConvertToTaskUnit(task, quantity, unit, threshold, row.Index);
                        if (t)
                            row.Threshold = NumberText(t.value());
                    }
                }
            }
            if (!checkMessage.isEmpty())
                message = checkMessage;
            missing = missing || rowMissing;
        }
    }
    // Catches rows that were not read, such as "?" or an unregistered source, when the value they
    // came with is already the missing marker.
    if (!missing && IsMissingValue(row.Value)) {
        message = labels.source + labels.tag + GetText(1611);
        missing = true;
    }
    if (!message.isEmpty())
        LogLine(message);
    if (missing)
        run.Missing = true;
}

void ImportRows(const TaskModel& task, ImportRowsRun& run, QList<ImportRow>& rows, const QString& readTime)
{
    // A first row with neither source nor tag stands for an empty list.
    if (rows.isEmpty() || (rows.first().SourceId.isEmpty() && rows.first().Tag.isEmpty()))
        return;
    bool ok = false;
    // The form "dd.mm.yyyy hh:nn" has 16 characters, so seconds are cut off. It is parsed once, so
    // all rows are read for the same time.
    const double time = ParseDateTimeText(readTime.left(16), ok);
    for (int r = 0; r < rows.size(); ++r) {
        ShowStatusText(run.Form, run.PanelTag + QString::number(r + 1) + u'/' + QString::number(rows.size()), 1);
        ImportRowValue(task, run, rows[r], time);
        YieldToEvents();
        // Rows read before the stop keep their new values, and the rest keep those they came with.
        if (run.stopped())
            return;
    }
}

}  // namespace voran
