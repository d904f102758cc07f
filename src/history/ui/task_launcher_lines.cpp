/*
 * Builds the text of the task box in columns that line up only in a fixed-width font. The width
 * from TaskNameWidth must go to both TaskBoxLine and TaskBoxHeader, or the folders no longer stand
 * under "Path". TaskBoxLineChars supplies the line length that limits the folder.
 */
#include "history/ui/task_launcher_lines.h"

#include "core/util/util.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kHeaderChars = 70;
const QString kNameHeader = QStringLiteral("Model");
const QString kFolderHeader = QStringLiteral("Path");

}  // namespace

int TaskNameWidth(const QList<HistoryTaskEntry>& tasks)
{
    // At least the heading's width, so that "Path" stands over the folders.
    int width = int(kNameHeader.size());
    for (const HistoryTaskEntry& t : tasks)
        width = std::max(width, int(t.name.size()));
    return width;
}

QString TaskBoxLine(const HistoryTaskEntry& task, int nameWidth, int lineChars)
{
    // One character is the blank: a line of 70 with a name column of 8 leaves 61.
    const int folderChars = lineChars - nameWidth - 1;
    return task.name.leftJustified(nameWidth) + u' ' + ShortenPath(task.folder, folderChars);
}

QString TaskBoxHeader(int nameWidth, bool hasTasks)
{
    QString header = kNameHeader;
    if (hasTasks)
        header = header.leftJustified(nameWidth + 1) + kFolderHeader;
    return header.leftJustified(kHeaderChars);
}

int TaskBoxLineChars(int fieldWidth, int tenCharsWidth)
{
    if (tenCharsWidth <= 0 || fieldWidth <= 0)
        return 0;
    // A field 350 wide with ten characters taking 50 gives 350 / 50 * 10 = 70.
    return int(std::lround(double(fieldWidth) / tenCharsWidth * 10.0));
}

bool SameTaskNames(const QList<HistoryTaskEntry>& a, const QList<HistoryTaskEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const HistoryTaskEntry& x, const HistoryTaskEntry& y) { return x.name == y.name; });
}

}  // namespace voran
