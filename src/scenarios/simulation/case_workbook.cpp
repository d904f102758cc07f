// The workbook of a simulation case: the inputs of each data row beside the
// results of its run, on one sheet.
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "core/xlsx/xlsx.h"
#include "equations/equations.h"
#include "scenarios/simulation/simulation_case_values.h"
#include "scenarios/simulation/simulation_cases.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

// "S<F1> [t/h]": a reference with the unit of its item, when it has one.
QString headingWithUnit(const QString& reference)
{
    // The index form serves only to find the unit; the heading keeps the reference as written. If
    // the names resolve to "[S<4>]", the kind is "S" and the item 4, whose unit is then looked up.
    const QString stored = ConvertExpression(SimulationReferenceToken(reference), true);
    const qsizetype open = stored.indexOf(u'<');
    const qsizetype close = stored.indexOf(u'>', open + 1);
    QString unit;
    if (open > 1 && close > open) {
        const QString kind = stored.mid(1, open - 1);
        // Only the number before a ":" is used: "5:2" gives 5.
        const int first = stored.mid(open + 1, close - open - 1).section(u':', 0, 0).toInt();
        if (ParseKind(kind) != Kind::QMIN)
            unit = GetVariableUnit(ParseKind(kind), first);
    }
    return unit.isEmpty() ? reference : reference + QStringLiteral(" [") + unit + QLatin1Char(']');
}

QVariant dataCell(const QString& text)
{
    double value = 0;
    // Numbers are stored as numbers, other text as it stands. A cell that was no number, and so
    // left its input at the base value, thus remains visible beside the result.
    if (TryParseNumber(text.trimmed(), value))
        return value;
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

QString WriteSimulationWorkbook(int caseNumber, const QString& title, const StringTable& caseRow,
                                const StringTable& data, const SimulationResults& results)
{
    // The same split as in RunSimulationRows, so heading j and data column j belong to the input
    // that was set from that column.
    const QStringList inputs = SplitSimulationReferences(caseRow.At(0, CaseInputColumn));
    XlsxSheet sheet;
    sheet.name = QStringLiteral("S") + QString::number(caseNumber);
    sheet.rows.append({title});
    sheet.rows.append(QVariantList {});
    QVariantList heads {QStringLiteral("#")};
    for (const QString& in : inputs)
        heads.append(headingWithUnit(in));
    for (const QString& out : results.outputs)
        heads.append(headingWithUnit(out));
    heads.append(KindCode(Kind::QMIN));
    heads.append(GetText(9509));
    sheet.rows.append(heads);
    const int n = int(results.outputs.size());
    // runRows made one result row per data row in the same order, so index i addresses the inputs
    // and the results of the same run.
    for (int i = 0; i <= results.cells.Upper1(); ++i) {
        QVariantList row {results.cells(i, 0)};
        for (int j = 0; j < inputs.size(); ++j)
            row.append(dataCell(data.At(i, j)));
        // Column 0, the row number, already opens the row. The rest are the n outputs, then QMIN
        // at n + 1 and the status at n + 2, in the order of the headings.
        for (int k = 1; k <= n + 2; ++k)
            row.append(results.cells(i, k));
        sheet.rows.append(row);
    }
    const QString path = paths::resolve(SimulationCaseWorkbookFile(caseNumber));
    QString error;
    if (!WriteXlsxWorkbook(path, {sheet}, &error)) {
        ReportError(QStringLiteral("WriteSimulationWorkbook"), path, ErrorInfo {1, error});
        return {};
    }
    return path;
}

}  // namespace voran
