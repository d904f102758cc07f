// Running a simulation case: every data row solves the task with its inputs
// set; the outputs, QMIN and the status of each run are collected.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "properties/properties.h"
#include "scenarios/simulation/simulation_case_values.h"
#include "scenarios/simulation/simulation_cases.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <exception>

namespace voran {

namespace {

// A reference in index form: kind code and item numbers.
struct ResolvedReference {
    QString kind;
    int first = 0;
    // Stays 0 when the index form holds a single number.
    int second = 0;
};

// Inputs that set nothing: results only.
bool isOutputOnly(const QString& kind)
{
    return ParseKind(kind) == Kind::NR || ParseKind(kind) == Kind::HTC || ParseKind(kind) == Kind::Q
        || ParseKind(kind) == Kind::QMIN;
}

// The index form of each reference; the unknown ones, as written, go to
// `unknown`.
QList<ResolvedReference> resolveReferences(const QStringList& refs, QStringList& unknown)
{
    QList<ResolvedReference> resolved;
    for (const QString& ref : refs) {
        const QString token = SimulationReferenceToken(ref);
        QList<UnknownTokenItem> missing;
        const QString stored = ConvertExpression(token, true, &missing);
        const qsizetype open = stored.indexOf(u'<');
        const qsizetype close = stored.indexOf(u'>', open + 1);
        ResolvedReference r;
        // For "[S<5:2>]" open is 2 and close is 6, which gives kind "S", first 5 and second 2.
        // Requiring open > 1 ensures at least one character of kind between "[" and "<".
        if (open > 1 && close > open) {
            r.kind = stored.mid(1, open - 1);
            const QStringList parts = stored.mid(open + 1, close - open - 1).split(u':');
            r.first = parts.value(0).toInt();
            r.second = parts.value(1).toInt();
        }
        // toInt gives 0 for a text that is no number, so a first number of 0 or less counts as
        // unresolved, just like a name the conversion reports as missing.
        if (!missing.isEmpty() || r.kind.isEmpty() || r.first <= 0)
            unknown.append(token);
        // Unknown references are appended too, which keeps the positions equal to those in refs.
        resolved.append(r);
    }
    return resolved;
}

void showProgress(StatusPanels* form, int caseNumber, int row, int rows)
{
    if (!form)
        return;
    // The row index counts from 0 and is shown from 1: index 0 of 12 rows reads "1/12".
    form->setPanelCaption(1, GetText(2249) + QStringLiteral(" #") + QString::number(caseNumber) + QStringLiteral(": ")
                                 + GetText(2250) + QLatin1Char(' ') + QString::number(row + 1) + QLatin1Char('/')
                                 + QString::number(rows) + QStringLiteral("..."));
    form->refresh();
}

// Sets the inputs of one data row; a cell that is no number (or missing)
// leaves its input at the base value.
void setRowInputs(const QList<ResolvedReference>& inputs, const StringTable& data, int row)
{
    // j is both the position in the INPUT list and the column in the data row. An input that is
    // skipped as output only still uses up its column, so the third input always reads the third
    // field.
    for (int j = 0; j < inputs.size(); ++j) {
        const ResolvedReference& in = inputs.at(j);
        if (isOutputOnly(in.kind))
            continue;
        double value = 0;
        if (TryParseNumber(data.At(row, j).trimmed(), value))
            SetMeasuredValue(ParseKind(in.kind), in.first, in.second, value);
        else
            Beep();
    }
}

void runRows(const QList<ResolvedReference>& inputs, const QList<ResolvedReference>& outputs,
             const StringTable& data, int caseNumber, StatusPanels* form, Table2D<QString>* stockTable,
             const ToolRunGuard& guard, SimulationResults& results)
{
    const int rows = data.Upper1() + 1;
    const int n = int(outputs.size());
    // Upper bounds again: with 2 outputs the columns are 0 for the row number, 1 and 2 for the
    // outputs, 3 for QMIN and 4 for the status.
    results.cells.Recreate(rows - 1, n + 2);
    for (int i = 0; i < rows; ++i) {
        showProgress(form, caseNumber, i, rows);
        setRowInputs(inputs, data, i);
        const ToolRunResult run = RunTaskForTool(form, stockTable);
        results.cells(i, 0) = i + 1;
        // An error code of 0 alone is not enough; the run must also be marked as solved before its
        // values are taken.
        if (run.code == 0 && run.solved) {
            for (int k = 0; k < n; ++k)
                results.cells(i, k + 1) = GetReconciledValue(ParseKind(outputs.at(k).kind), outputs.at(k).first,
                                                             outputs.at(k).second);
            results.cells(i, n + 1) = run.qmin;
            results.cells(i, n + 2) = GetResultStatusText(run.status);
        } else {
            // A failed run shows no QMIN: the record holds an earlier run's.
            const QString error = run.code != 0 ? GetRunErrorText(run.code) : QString();
            // The output and QMIN cells of this row are left unset. Text 9508 stands in when the
            // run ended without an error code but unsolved, or when its code has no text.
            results.cells(i, n + 2) = error.isEmpty() ? GetText(9508) : error;
        }
        // Done after every row, once its results have been read. Without it, a row with an
        // unreadable cell would start from the previous row's input instead of the base value.
        guard.restoreTask();
    }
}

}  // namespace

QString SimulationReferenceToken(const QString& reference)
{
    const QString text = RemoveControlChars(reference).trimmed();
    // A reference already in brackets passes unchanged, so converting twice does no harm.
    return text.startsWith(u'[') ? text : QLatin1Char('[') + text + QLatin1Char(']');
}

QStringList SplitSimulationReferences(const QString& list)
{
    QStringList refs;
    for (const QString& item : list.split(u','))
        if (!item.trimmed().isEmpty())
            refs.append(item.trimmed());
    return refs;
}

StringTable SimulationResultTexts(const SimulationResults& results)
{
    StringTable texts(results.cells.Upper1(), results.cells.Upper2());
    for (int i = 0; i <= results.cells.Upper1(); ++i)
        for (int j = 0; j <= results.cells.Upper2(); ++j) {
            const QVariant& v = results.cells(i, j);
            // Doubles get the program's number text. The row number is an int and takes the other
            // branch, as do the status text and unset cells, which become empty texts.
            if (v.typeId() == QMetaType::Double)
                texts(i, j) = CStrNumber(v.toDouble());
            else
                texts(i, j) = v.toString();
        }
    return texts;
}

bool RunSimulationRows(const TaskRecords& records, const StringTable& caseRow, const StringTable& data,
                       int caseNumber, StatusPanels* form, Table2D<QString>* stockTable,
                       SimulationResults& results)
{
    const QStringList inputRefs = SplitSimulationReferences(caseRow.At(0, CaseInputColumn));
    const QStringList outputRefs = SplitSimulationReferences(caseRow.At(0, CaseOutputColumn));
    // A case that does not exist arrives as a row of empty cells, so its output list is empty and
    // it ends here.
    if (IsEmptyTable(data) || outputRefs.isEmpty())
        return false;
    QStringList unknown;
    // Both calls add to the same list, so a single message names the unknown inputs and outputs
    // together.
    const QList<ResolvedReference> inputs = resolveReferences(inputRefs, unknown);
    const QList<ResolvedReference> outputs = resolveReferences(outputRefs, unknown);
    if (!unknown.isEmpty()) {
        ShowError(GetText(9507) + QLatin1Char(' ') + unknown.join(QStringLiteral(", ")),
                  GetText(2249) + QStringLiteral(" #") + QString::number(caseNumber));
        return false;
    }
    if (gSources.Count == 0)
        LoadSources(QString());
    results.outputs = outputRefs;
    // Built before the two flags below are changed: no later line here resets them, so giving them
    // back rests on the guard as it goes out of scope.
    ToolRunGuard guard(records);
    gAppState.LibraryMode = true;
    gSilentRun = true;
    bool done = false;
    try {
        runRows(inputs, outputs, data, caseNumber, form, stockTable, guard, results);
        done = true;
    } catch (const std::exception& e) {
        // An exception leaves runRows before its own restoreTask for that row, so the inputs just
        // set are taken back here. The result stays false, and TaskSimulations then writes no
        // workbook, even if earlier rows were solved.
        guard.restoreTask();
        ReportError(QStringLiteral("TaskSimulations"), QString(), ErrorInfo {1, QString::fromUtf8(e.what())});
    }
    // Reached after a normal end and after a caught exception alike.
    CloseSourceConnections();
    return done;
}

QString TaskSimulations(const TaskRecords& records, int caseNumber, StatusPanels* form, Table2D<QString>* stockTable)
{
    const StringTable caseRow = ListSimulationCases(QString::number(caseNumber));
    const StringTable data = ReadSimulationCaseData(QString::number(caseNumber));
    SimulationResults results;
    if (!RunSimulationRows(records, caseRow, data, caseNumber, form, stockTable, results))
        return {};
    QString title = GetText(2249) + QStringLiteral(" #") + QString::number(caseNumber);
    const QString desc = caseRow.At(0, CaseDescColumn);
    if (!desc.isEmpty())
        title += QStringLiteral(" [") + desc + QLatin1Char(']');
    if (form) {
        form->setPanelCaption(1, GetText(161));
        form->refresh();
    }
    const QString path = WriteSimulationWorkbook(caseNumber, title, caseRow, data, results);
    if (form)
        form->setPanelCaption(1, GetText(11));
    return path;
}

}  // namespace voran
