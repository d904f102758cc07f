#include "solver/listing/listing_blocks.h"

#include "core/core.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QChar kBlank = QLatin1Char(' ');

// The caption of the open task; a record holding a calculated variant's results
// is captioned as that variant.
TaskCaptionInfo captionInfo(bool withBalance)
{
    TaskCaptionInfo info;
    int variant = gTask.Variant.Id;
    if (gTask.Variant.CalculatedVariant > 0 && variant == 0)
        variant = gTask.Variant.CalculatedVariant;
    info.variantId = variant;
    info.variantNumber = variant;
    info.title = gTask.Title;
    if (withBalance)
        info.balanceInterval = FormatBalanceInterval(gTask.BalanceEnd);
    return info;
}

int longestName(const QList<QString>& names, int count)
{
    int longest = 0;
    for (int i = 1; i <= count && i < names.size(); ++i)
        longest = std::max(longest, int(names.at(i).size()));
    return longest;
}

// A value's field of a variable row at pos, written in place where it is
// fixed-point.
void putNumberField(QString& line, int pos, double x)
{
    NumberFieldChars field;
    if (!FixedNumberField(x, 11, 3, field)) {
        PutAt(line, pos, FormatNumberField(x, 11, 3));
        return;
    }
    const int at = pos - 1;
    if (at < 0 || at >= line.size())
        return;
    const int n = std::min(field.size, int(line.size()) - at);
    QChar* out = line.data() + at;
    for (int i = 0; i < n; ++i)
        out[i] = QLatin1Char(field.text[i]);
}

// The values after the status column at S, as the status allows.
void putVariableValues(QString& line, int s, const QString& status, double measured, double reconciled,
                       double error)
{
    if (status == QLatin1String("NN")) {
        putNumberField(line, s + 4, measured);
        PutAt(line, s + 19, QStringLiteral("   ") + GetText(1073).toLower());
        return;
    }
    const bool measuredType = status == QLatin1String("MC") || status == QLatin1String("MN");
    const bool fixedType = status == QLatin1String("F") || status == QLatin1String("Z");
    if (!measuredType && !fixedType && IsNegative(error))
        return;
    putNumberField(line, s + 4, measured);
    putNumberField(line, s + 19, reconciled);
    if (!fixedType)
        putNumberField(line, s + 34, error);
}

int findComponentNamed(const QString& name)
{
    for (int c = 1; c <= gTask.Components.Count; ++c)
        if (TrimBlanks(ValueAt(gTask.Components.Name, c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

}  // namespace

QString ListingTaskCaption(bool withTitle, bool withBalance)
{
    return GetFormCaption(captionInfo(withBalance), withTitle, withBalance);
}

QStringList ListingTitleLines(const QString& prefix)
{
    return {prefix + GetProgramCaption(), prefix + ListingTaskCaption(true, false), QString()};
}

QStringList BalanceHeaderLines(const QString& prefix)
{
    if (TrimBlanks(gTask.BalanceEnd).isEmpty())
        return {};
    QString word = GetText(482);
    if (word.isEmpty())
        word = QStringLiteral("Balance");
    return {prefix + word + QStringLiteral(": ") + FormatBalanceInterval(gTask.BalanceEnd), QString()};
}

void InstallListingTitleSource()
{
    runLogServices().listingTitle = [] { return ListingTitleLines(QString()); };
    runLogServices().balanceHeader = [] { return BalanceHeaderLines(QString()); };
}

void WriteListingTitle(ListingFile& file, const QString& prefix)
{
    for (const QString& line : ListingTitleLines(prefix))
        file.line(line);
}

void WriteBalanceHeader(ListingFile& file, const QString& prefix)
{
    for (const QString& line : BalanceHeaderLines(prefix))
        file.line(line);
}

void WriteAnalysisTitle(ListingFile& file, const QString& prefix)
{
    file.line(prefix + GetProgramCaption());
    if (!TrimBlanks(gTaskFile.Name).isEmpty())
        file.line(prefix + ListingTaskCaption(true, true));
    file.empty();
}

bool WriteReportTitleFile(const QString& path)
{
    if (!gAppState.AutomaticMode || TrimBlanks(path).isEmpty())
        return true;
    ListingFile file = ListingFile::rewrite(path);
    if (!file.isOpen())
        return false;
    WriteListingTitle(file, QStringLiteral(" "));
    WriteBalanceHeader(file, QStringLiteral(" "));
    file.underlined(QStringLiteral(" ") + GetText(1036), QStringLiteral("="));
    file.empty();
    return file.close();
}

void PutAt(QString& line, int pos, const QString& text)
{
    const int at = pos - 1;
    if (at < 0 || at >= line.size())
        return;
    const int n = std::min(int(text.size()), int(line.size()) - at);
    // The same characters as replacing them, written in place.
    if (n > 0)
        std::copy_n(text.constData(), n, line.data() + at);
}

QString FitToWidth(const QString& row, int width)
{
    return row.left(width).leftJustified(width, kBlank);
}

QString FitToWidth(QString&& row, int width)
{
    if (width >= 0)
        row.resize(width, kBlank);
    return std::move(row);
}

QString BuildNameColumnHeading(Kind kind, const QString& first, const QString& second)
{
    const int o = std::max(0, GetNameMaxLength(NameFieldOf(kind)) - 10);
    const int width = std::max(80, o + 12 + int(second.size()));
    QString line(width, kBlank);
    PutAt(line, 2, first);
    PutAt(line, o + 13, second);
    return RTrimBlanks(line);
}

QString BuildStreamComponentHeading(const QString& first, const QString& second, const QString& third)
{
    const int a = std::max({10, int(first.size()), LongestStreamName()});
    const int b = std::max({10, int(second.size()), LongestComponentName()});
    QString line(100, kBlank);
    PutAt(line, 2, first);
    PutAt(line, a + 3, second);
    PutAt(line, a + b + 5, third);
    return RTrimBlanks(line);
}

QString FormatVariableRow(Kind kind, const QString& status, const QString& name, double measured,
                          double reconciled, double error)
{
    // A kind's name field and its length are fixed: a table of rows of one
    // kind looks them up once.
    thread_local Kind lengthKind = Kind::None;
    thread_local int nameLength = -1;
    if (nameLength < 0 || kind != lengthKind) {
        lengthKind = kind;
        nameLength = GetNameMaxLength(NameFieldOf(kind));
    }
    const int o = std::max(10, nameLength) - 10;
    const int s = o + 13;
    const QString st = TrimBlanks(status).toUpper();
    QString line(80, kBlank);
    PutAt(line, 2, name);
    PutAt(line, s, st);
    putVariableValues(line, s, st, measured, reconciled, error);
    line.truncate(o + 61);
    return line;
}

ConcentrationRowWidths TaskConcentrationRowWidths()
{
    return {std::max({10, int(GetText(132).size()), LongestStreamName()}),
            std::max({10, int(GetText(126).size()), LongestComponentName()})};
}

QString FormatConcentrationRow(const ConcentrationRowWidths& widths, const QString& status, const QString& stream,
                               const QString& component, double measured, double reconciled, double error)
{
    const int a = widths.stream;
    const int b = widths.component;
    const int s = a + b + 5;
    const QString st = TrimBlanks(status).toUpper();
    QString line(100, kBlank);
    PutAt(line, 2, stream);
    PutAt(line, a + 3, component);
    PutAt(line, s, st);
    putVariableValues(line, s, st, measured, reconciled, error);
    return RTrimBlanks(line);
}

void GetListedComponentRange(int stream, int& first, int& last)
{
    first = 1;
    last = gTask.Components.Count;
    for (int c = 1; c <= gTask.Components.Count; ++c) {
        if (IsNearZero(gTask.Components.ConcCalculated.At(stream, c) - 1.0)) {
            first = last = c;
            return;
        }
    }
}

int GetDryBasisComponent(int stream, int basis)
{
    if (basis < 10)
        return 0;
    if (ValueAt(gTask.LiquidWater, stream) > 0)
        return findComponentNamed(QStringLiteral("Water"));
    return findComponentNamed(QStringLiteral("Steam"));
}

QString FormatStreamPropertyText(double molarMass, double density, double densityTemperatureK)
{
    const auto plain = [](double x) { return CStrNumber(RoundToDecimals(x, 3)); };
    QStringList parts;
    if (!IsNearZero(molarMass))
        parts << GetText(1784) + QStringLiteral(" = ") + plain(molarMass) + kBlank + GetMassUnitByCode(1)
                + QLatin1Char('/') + GetMoleUnitByCode(1);
    if (!IsNearZero(density)) {
        const double t = gFactorTempScale != 0 ? densityTemperatureK / gFactorTempScale - gFactorTempOffset
                                               : densityTemperatureK;
        parts << GetText(1771) + QStringLiteral(" = ") + plain(density) + kBlank + gTask.Units.Density
                + QStringLiteral(" (") + plain(t) + kBlank + gTask.Units.Temperature + QLatin1Char(')');
    }
    return parts.join(QStringLiteral("; "));
}

int LongestStreamName()
{
    return longestName(gTask.Streams.Name, gTask.Streams.Count);
}

int LongestComponentName()
{
    return longestName(gTask.Components.Name, gTask.Components.Count);
}

}  // namespace voran
