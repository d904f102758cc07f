#include "analysis/analysis_report.h"

#include "core/messages/language_texts.h"

namespace voran {

void BuildKindLegend(const Table2D<QString>& table, int column, Table2D<QString>& legend)
{
    static const struct {
        const char* code;
        int text;
    } kCodes[] = {{"C", 1144}, {"EPS", 1148}, {"HF", 1143}, {"MF", 1142}, {"NR", 1149}, {"P", 135},
                  {"T", 134},  {"V", 659},    {"X", 1147},  {"RE", 2019}, {"M", 1805}};
    static_assert(std::size(kCodes) == kKindLegendRows);

    legend.Recreate(kKindLegendRows - 1, 1);
    int row = 0;
    for (const auto& c : kCodes) {
        const QString prefix = QString::fromLatin1(c.code) + QLatin1Char(' ');
        bool found = false;
        for (int i = 0; i <= table.Upper1() && !found; ++i)
            found = table.At(i, column).trimmed().toUpper().startsWith(prefix);
        if (!found)
            continue;
        legend(row, 0) = QString::fromLatin1(c.code).leftJustified(4);
        legend(row, 1) = GetText(c.text);
        ++row;
    }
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
