#include "solver/topology/topology_reports.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/kernel/balance_topology.h"
#include "solver/listing/listing_blocks.h"
#include "solver/results/errors_warnings.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace voran {

bool gTopologyWriteReports = false;
int gTopologyNodeWidth = 10;
int gTopologyStreamWidth = 10;
QString gTopologyHeading;
QString gTopologyHeadingWithTolerance;
QString gTopologyInterrupted;

namespace {

constexpr double kLargestPlain = 99999999999.9999;
constexpr double kSmallestPlain = -9999999999.9999;

QStringList firstItems(const QList<QString>& list, int count)
{
    return QStringList(list.mid(0, std::min<qsizetype>(list.size(), count + 1)));
}

}  // namespace

void PrepareTopologyHeaders()
{
    gTopologyNodeWidth = std::max(10, GetMaxTextLength(firstItems(gTask.Nodes.Id, gTask.Nodes.Count)));
    gTopologyStreamWidth = std::max(10, GetMaxTextLength(firstItems(gTask.Streams.Name, gTask.Streams.Count)));
    const int nw = gTopologyNodeWidth;
    gTopologyHeading = PadTextField(GetText(132), gTopologyStreamWidth + 1, true) +
                       PadTextField(GetText(116), nw + 1, true) + PadTextField(GetText(117), nw + 1, true) +
                       PadTextField(GetText(1626), 17, false);
    gTopologyHeadingWithTolerance = gTopologyHeading + PadTextField(GetText(1303), 17, false);
    gTopologyInterrupted = QStringLiteral("Process interrupted ");
}

int TopologyHeadingLength()
{
    return gTopologyStreamWidth + 2 * gTopologyNodeWidth + 20;
}

QString FormatTopologyNumber(double x, const QString& pattern)
{
    const int width = static_cast<int>(pattern.size());
    if (x == engine::kTopologyUnmeasured)
        return QString(width - 1, u' ') + u'N';
    if (x == kMissingValue)
        return QString(width, u' ');
    if (x > kLargestPlain || x < kSmallestPlain)
        return FormatPattern(x, QStringLiteral("######.####E+###"));
    QString text = FormatPattern(x, pattern);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.rightJustified(width, u' ');
}

QString TopologyStreamLine(int flags, const R4& record)
{
    const int nw = gTopologyNodeWidth + 1;
    QString line = PadTextField(record.StreamLabel, gTopologyStreamWidth + 1, true) +
                   PadTextField(record.FromLabel, nw, true) + PadTextField(record.ToLabel, nw, true) +
                   FormatTopologyNumber(record.MeasuredFlow, QString::fromLatin1(kTopologyPattern17)) + u' ';
    double tolerance = record.MeasuredFlowVariance;
    if ((flags & kLineToleranceFromVariance) && tolerance < engine::kTopologyUnmeasured)
        tolerance = std::sqrt(tolerance) * 1.96;
    if (flags & kLineToleranceColumn) {
        line += IsNearZero(tolerance) ? QStringLiteral("               F")
                                      : FormatTopologyNumber(tolerance, QString::fromLatin1(kTopologyPattern16));
        line += u' ';
    }
    if (flags & kLineUnit)
        line += record.UnitLabel;
    return line;
}

void WriteTopologyLines(const QString& file, const QStringList& lines)
{
    if (gTopologyWriteReports)
        AppendLinesToFile(file, lines);
}

void WriteTopologyStreamLine(const QString& file, int flags, const R4& record)
{
    WriteTopologyLines(file, {TopologyStreamLine(flags, record)});
}

QStringList TopologySumBlock(int label, double value, int headingLength)
{
    const int l = TopologyHeadingLength();
    QString sum(headingLength, u' ');
    PutAt(sum, gTopologyStreamWidth + 2, GetText(label) + u':');
    PutAt(sum, l - 15, FormatTopologyNumber(value, QString::fromLatin1(kTopologyPattern16)));
    return {QString(l - 16, u' ') + QString(16, u'-'), sum};
}

QString GetNodeGroupText(int position, const std::vector<int>& links, const QStringList& names, int& count)
{
    const int perLine = 82 / (gTopologyNodeWidth + 2);
    QString text = QStringLiteral("[ ") + names.value(position);
    count = 1;
    const int limit = static_cast<int>(links.size());
    for (int p = links[static_cast<std::size_t>(position)]; p >= 0 && count < limit;
         p = links[static_cast<std::size_t>(p)]) {
        ++count;
        text += QStringLiteral(", ");
        if (perLine > 0 && count % perLine == 0)
            text += QStringLiteral("\r\n    ");
        text += names.value(p);
    }
    return text + QStringLiteral(" ]");
}

void StartTopologyReport(const QString& file, const QString& logPath, int titleText)
{
    const QString title = SpaceOutText(GetText(titleText).toUpper());
    if (!logPath.isEmpty()) {
        DeleteFileQuiet(file);
        AppendLinesToFile(file, {title, QString()});
    } else {
        WriteErrorsWarnings(file, true, title);
    }
}

void FinishTopologyReport(const QString& file, const QString& logPath, bool written, bool emptyLineFirst)
{
    if (!written) {
        DeleteFileQuiet(file);
        return;
    }
    if (!logPath.isEmpty()) {
        if (emptyLineFirst)
            AppendToLog(logPath, QString());
        else if (!QFileInfo::exists(logPath))
            AppendLinesToFile(logPath, {});
        AppendFileToLog(logPath, file, QString());
    } else if (!gAppState.unattended()) {
        BrowseTextFile(file);
    }
}

}  // namespace voran
