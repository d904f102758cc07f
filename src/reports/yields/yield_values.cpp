/*
 * Supplies arithmetic that accepts two marker values in place of numbers, the test of which way a
 * stream crosses a set of nodes, and the naming rules for yields workbooks. In sums a missing
 * operand drops out, while products and quotients turn either marker into kNotComputable. Streams
 * of the task are classified by node name, after their node numbers have been looked up.
 */
#include "reports/yields/yield_values.h"

#include "core/platform/platform.h"
#include "core/task/task.h"
#include "reports/books/book_files.h"

#include <cmath>

namespace voran {

namespace {

// An overflow or an undefined result is a result that cannot be computed.
double checked(double value)
{
    return std::isfinite(value) ? value : kNotComputable;
}

bool isMarker(double v)
{
    return v == kNotAvailable || v == kNotComputable;
}

bool holds(const QStringList& nodes, const QString& name)
{
    const QString key = name.trimmed();
    // A blank name lies in no set, so a stream end without a node, which nodeName gives as empty,
    // counts as outside.
    if (key.isEmpty())
        return false;
    for (const QString& node : nodes)
        if (node.trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString nodeName(int node)
{
    return node >= 0 && node < gTask.Nodes.Id.size() ? gTask.Nodes.Id[node] : QString();
}

}  // namespace

double AddValues(double a, double b)
{
    // This test comes first so that kNotComputable outranks a missing operand.
    if (a == kNotComputable || b == kNotComputable)
        return kNotComputable;
    if (a == kNotAvailable)
        return b;
    if (b == kNotAvailable)
        return a;
    return checked(a + b);
}

double SubtractValues(double a, double b)
{
    if (a == kNotComputable || b == kNotComputable)
        return kNotComputable;
    // The subtrahend is tested first: with both missing, the result stays kNotAvailable. The other
    // order would give -8E+29, which is no marker and would pass as a number.
    if (b == kNotAvailable)
        return a;
    if (a == kNotAvailable)
        return -b;
    return checked(a - b);
}

double MultiplyValues(double a, double b)
{
    return isMarker(a) || isMarker(b) ? kNotComputable : checked(a * b);
}

double DivideValues(double a, double b)
{
    return isMarker(a) || isMarker(b) || b == 0 ? kNotComputable : checked(a / b);
}

int ClassifyStreamEnds(const QString& fromNode, const QString& toNode, const QStringList& nodes)
{
    const bool from = holds(nodes, fromNode);
    const bool to = holds(nodes, toNode);
    if (from == to)
        return 0;
    return to ? 1 : -1;
}

int ClassifyStreamForNodes(int stream, const QStringList& nodes)
{
    if (stream < 1 || stream >= gTask.FromNode.size() || stream >= gTask.ToNode.size())
        return 0;
    return ClassifyStreamEnds(nodeName(gTask.FromNode[stream]), nodeName(gTask.ToNode[stream]), nodes);
}

QString YieldBookProposal(int macronodeCount, const QDate& closingDay)
{
    return QStringLiteral("YIELDS") + QString::number(macronodeCount) + closingDay.toString(QStringLiteral("yyMMdd"));
}

QString YieldBookNameRefusal(const QString& name, const QDate& today)
{
    const QString file = QStringLiteral("File '") + name + QStringLiteral("':\n");
    if (!IsValidFileName(name))
        return file + QStringLiteral("Invalid file name.");
    const QDate date = SplitBookDateCode(name).date;
    // Both limits are included: on 31 January 2024 the dates from 31 January 2004 to 1 February
    // 2024 pass.
    if (date.isValid() && date >= today.addYears(-20) && date <= today.addDays(1))
        return QString();
    return file + QStringLiteral("Date code '") + name.right(6).rightJustified(6, u' ') +
           QStringLiteral("':\n\nBad date code in file name.");
}

}  // namespace voran
