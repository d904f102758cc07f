/*
 * Formats text fields, headings and error fields for the listing's tables and resolves the item
 * numbers of the task into names. The tables first take their column widths from NameWidth and
 * HeadingWidth, then build headings and rows with the same L and R fields, which keeps both
 * aligned. Item lists are 1-based, with entry 0 left out of widths and orders. A reference outside
 * its list throws a ListingFault instead of printing a wrong name.
 */
#include "analysis/listing/data_listing_layout.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace voran::dta {

int NameWidth(const QList<QString>& names, int count)
{
    int width = 10;
    for (int i = 1; i <= count && i < names.size(); ++i)
        width = std::max(width, int(names.at(i).size()));
    return width;
}

QString ItemName(const QList<QString>& names, int count, int i, const char* what)
{
    if (i == 0)
        return QString();
    if (i < 0 || i > count)
        throw ListingFault(std::string(what) + " " + std::to_string(i) + " does not exist");
    return names.value(i);
}

QString NodeId(int node)
{
    // Node 0 is read directly, because ItemName would return an empty text for 0 instead of the
    // environment's Id.
    return node == 0 ? gTask.Nodes.Id.value(0) : ItemName(gTask.Nodes.Id, gTask.Nodes.Count, node, "Node");
}

QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString L(const QString& text, int width)
{
    return PadTextField(text, width, true);
}

QString R(const QString& text, int width)
{
    return PadTextField(text, width, false);
}

QString L(int textNumber, int width)
{
    return L(GetText(textNumber), width);
}

QString R(int textNumber, int width)
{
    return R(GetText(textNumber), width);
}

int HeadingWidth(int textNumber, int width)
{
    return std::max(width, int(GetText(textNumber).size()) + 1);
}

QString TitleLine(const QString& caption, QuantityCode unitOf, bool upper)
{
    QString line = kBlank + SpaceOutText(upper ? caption.toUpper() : caption);
    if (unitOf != QuantityCode::None)
        line += QStringLiteral("   ") + GetKindUnit(unitOf, true);
    return line;
}

void WriteSectionTitle(ListingFile& file, const QString& caption, QuantityCode unitOf, bool upper)
{
    file.empty();
    file.empty();
    file.line(TitleLine(caption, unitOf, upper));
}

void WriteDashedHeading(ListingFile& file, const QString& heading)
{
    file.line(kBlank + heading);
    file.line(kBlank + QString(heading.size(), QLatin1Char('-')));
}

void WriteUnderlinedHeading(ListingFile& file, const QString& heading)
{
    file.underlined(kBlank + heading, QStringLiteral("-"));
}

QString MaxErrorField(const QString& type, double maxError, int intDigits, int decimals)
{
    if (!type.trimmed().startsWith(QLatin1Char('M')))
        return QString();
    // The sign of the error is a flag, not part of the value: -2.5 is printed as 2.5 with "%", 2.5
    // as 2.5 with a blank. Both forms have the same length.
    return FormatNumberFieldAuto(std::fabs(maxError), intDigits, decimals) +
           (maxError < 0 ? QStringLiteral("%") : kBlank);
}

int RowWidth(const QString& heading)
{
    return int(kBlank.size() + heading.size()) + 1;
}

QList<int> NameOrder(const QList<QString>& names, int count)
{
    QStringList texts;
    // Entry 0 is included so that positions in the texts equal item numbers; the first entry of
    // the sorted result is dropped again below.
    for (int i = 0; i <= count; ++i)
        texts.append(names.value(i));
    const QList<int> order = SortIndex(1, texts);
    return order.mid(1, count);
}

}  // namespace voran::dta
