#include "analysis/analysis_report.h"

#include "core/messages/messages.h"

#include <QSet>

namespace voran {

AnalysisFailure PathAccessFailure()
{
    return AnalysisFailure {ErrorInfo {75, QStringLiteral("Path/File access error")}};
}

void CheckWritten(const ListingFile& file)
{
    if (!file.ok())
        throw PathAccessFailure();
}

AnalysisBusyPointer::AnalysisBusyPointer() { messages().setBusy(true); }
AnalysisBusyPointer::~AnalysisBusyPointer() { messages().setBusy(false); }

int EndAnalysisOnFailure(const QString& procedure, const AnalysisFailure& failure, ListingFile& file)
{
    ShowRuntimeError(procedure, failure.error);
    file.line(QLatin1Char(' ') + GetText(1163));
    file.empty();
    file.close();
    return -static_cast<int>(failure.error.number);
}

void BuildKindLegend(const Table2D<QString>& table, int column, Table2D<QString>& legend)
{
    static const struct {
        const char* code;
        int text;
    } kCodes[] = {{"C", 1144}, {"EPS", 1148}, {"HF", 1143}, {"MF", 1142}, {"NR", 1149}, {"P", 135},
                  {"T", 134},  {"V", 659},    {"X", 1147},  {"RE", 2019}, {"M", 1805}};
    static_assert(std::size(kCodes) == kKindLegendRows);

    // The codes the column holds: the first word of each trimmed cell that
    // goes on after a blank, read once for all codes.
    QSet<QString> held;
    for (int i = 0; i <= table.Upper1(); ++i) {
        const QString cell = table.At(i, column).trimmed();
        const qsizetype blank = cell.indexOf(QLatin1Char(' '));
        if (blank > 0)
            held.insert(cell.left(blank).toUpper());
    }
    legend.Recreate(kKindLegendRows - 1, 1);
    int row = 0;
    for (const auto& c : kCodes) {
        if (!held.contains(QString::fromLatin1(c.code)))
            continue;
        legend(row, 0) = QString::fromLatin1(c.code).leftJustified(4);
        legend(row, 1) = GetText(c.text);
        ++row;
    }
}

void WriteKindLegend(ListingFile& file, const Table2D<QString>& table, int column)
{
    Table2D<QString> legend;
    BuildKindLegend(table, column, legend);
    for (int i = 0; i <= legend.Upper1() && !legend(i, 0).isEmpty(); ++i)
        file.line(QStringLiteral("  ") + legend(i, 0) + legend(i, 1));
}

bool CloseAnalysisReport(ListingFile& file)
{
    file.empty();
    file.empty();
    file.line(QLatin1Char(' ') + GetText(1089));
    file.empty();
    return file.close();
}

}  // namespace voran
