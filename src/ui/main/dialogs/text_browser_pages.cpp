#include "ui/main/dialogs/text_browser_pages.h"

#include <algorithm>
#include <utility>

namespace voran {

namespace {

bool isSelected(const std::vector<bool>& selected, int row)
{
    return row >= 0 && row < int(selected.size()) && selected[size_t(row)];
}

}  // namespace

BrowseRows BrowseCommandRows(const std::vector<bool>& selected, int current, int command)
{
    if (command != BrowsePrintAll && isSelected(selected, current)) {
        int first = current;
        while (isSelected(selected, first - 1))
            --first;
        int last = current;
        while (isSelected(selected, last + 1))
            ++last;
        return {first + 1, last + 1};
    }
    return {1, int(selected.size())};
}

QStringList BrowseRowLines(const QStringList& lines, int first, int last)
{
    if (last < first)
        std::swap(first, last);
    first = std::max(first, 1);
    last = std::min<int>(last, int(lines.size()));
    if (last < first)
        return {};
    return lines.mid(first - 1, last - first + 1);
}

QString BrowseClipboardText(const QStringList& lines)
{
    const QString text = lines.join(QLatin1String("\r\n"));
    return text.trimmed().isEmpty() ? QString() : text;
}

int LongestLineLength(const QStringList& lines)
{
    int longest = 0;
    for (const QString& line : lines)
        longest = std::max<int>(longest, int(line.size()));
    return longest;
}

BrowsePageLayout BrowsePageGeometry(int printableHeight, int lineHeight)
{
    BrowsePageLayout layout;
    layout.lineHeight = std::max(lineHeight, 1);
    const int b = (printableHeight - BrowsePageLayout::kTopMargin - BrowsePageLayout::kBottomReserve)
                  / layout.lineHeight;
    layout.linesPerPage = b - 1;
    // A page that cannot hold its page number below a line of text would never
    // end; it still carries one line.
    layout.textLines = std::max(layout.linesPerPage - 3, 1);
    layout.pageNumberTop = layout.lineHeight * (layout.textLines + 2) + BrowsePageLayout::kTopMargin;
    return layout;
}

QList<BrowsePage> PaginateBrowseLines(int lineCount, int textLines)
{
    QList<BrowsePage> pages;
    textLines = std::max(textLines, 1);
    for (int first = 1; first <= lineCount; first += textLines)
        pages.append({first, std::min(first + textLines - 1, lineCount), int(pages.size()) + 1});
    return pages;
}

}  // namespace voran
