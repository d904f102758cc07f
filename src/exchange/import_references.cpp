// The zero rules of the references in measurement definitions: a variable
// whose definition refers to another one follows it to zero when that one
// read at or below its threshold (a flow behind a closed line is zero).
#include "exchange/import_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

namespace voran {

namespace {

// The references of the rows in index form, one per row ("" without one).
QStringList CollectReferences(const TaskModel& task, const QList<ImportRow>& rows)
{
    QStringList references;
    for (const ImportRow& row : rows) {
        const QString reference = row.Reference.trimmed();
        const QString stored =
            reference.isEmpty() ? QString() : ConvertExpression(task, ConvertStreamToken(task, reference, true), true);
        references.append(stored.trimmed().toUpper());
    }
    return references;
}

QString RowToken(const ImportRow& row)
{
    if (row.Kind == QLatin1String("C")) {
        // Concentrations are no reference targets of the definitions.
        Beep();
        return QStringLiteral("[C<") + QString::number(row.Index) + u':' + QString::number(row.Component) +
               QStringLiteral(">]");
    }
    return u'[' + row.Kind + u'<' + QString::number(row.Index) + QStringLiteral(">]");
}

bool IsZeroedKind(const QString& kind)
{
    static const QStringList kinds {"S", "MF", "M", "HF", "C", "EPS", "X"};
    return kinds.contains(kind);
}

// The variable follows its reference to zero; an unmeasured one keeps its
// start value, and kinds that cannot be zero keep their value.
void ZeroDependentValue(const TaskModel& task, const ImportRow& row, const QString& type, double& value,
                        ImportMethod method, const QString& periodEnd)
{
    if (type.trimmed().toUpper() == QLatin1String("N"))
        return;
    if (!IsZeroedKind(row.Kind)) {
        Beep();
        return;
    }
    const bool wasZero = IsNearZero(value);
    value = 0;
    if (wasZero)
        return;
    const bool notRead = row.SourceId == QLatin1String("?");
    const RowLabels labels = DescribeImportRow(task, method, row);
    const QString first = (notRead ? FormatBalanceInterval(periodEnd, task.BalancingPeriod) + QStringLiteral("; ")
                                   : labels.source) +
                          GetText(2127) + u' ' + row.Reference + u';';
    QString second = QString(9, u' ') +
                     (notRead ? GetVariableLabel(task, ParseKind(row.Kind), row.Index, row.Component) + QStringLiteral("; ") : labels.tag) +
                     GetText(1810);
    if (type.trimmed().toUpper() != QLatin1String("F"))
        second += QStringLiteral(" (") + GetText(1162) + u')';
    AppendToLog(gRunFiles.RunLog, QStringList {first, second});
}

}  // namespace

void ApplyDerivedZeros(const TaskModel& task, QList<ImportRow>& rows, ImportMethod method, const QString& periodEnd)
{
    const QStringList references = CollectReferences(task, rows);
    bool any = false;
    for (const QString& reference : references)
        any = any || !reference.isEmpty();
    if (!any)
        return;
    // The rows that read at or below their threshold switch their dependants off.
    QStringList off;
    for (const ImportRow& row : rows) {
        double threshold = 0;
        if (!TryParseNumber(row.Threshold, threshold) || IsMissingValue(row.Value))
            continue;
        if (IsNotPositive(row.Value - threshold))
            off.append(RowToken(row));
    }
    for (int r = 0; r < rows.size(); ++r) {
        ImportRow& row = rows[r];
        if (references[r].isEmpty() || !off.contains(references[r]) || IsMissingValue(row.Value))
            continue;
        // A row that was not read hands no type on.
        const QString type = row.SourceId == QLatin1String("?") ? QString() : row.Type;
        DefaultUnmeasuredValue(task, ParseKind(row.Kind), type, QString(), row.Value);
        ZeroDependentValue(task, row, type, row.Value, method, periodEnd);
    }
}

}  // namespace voran
