#include "refdata/editing/compound_pages.h"

#include "core/util/util.h"
#include "refdata/editing/field_checks.h"

#include <QRegularExpression>

#include <cmath>

namespace voran {

namespace {

struct PageRules {
    QList<int> required;
    QList<int> bounded;
    QStringList minima;
    QStringList maxima;
};

PageRules rulesOf(int page)
{
    switch (page) {
    case kCompoundRow:
        return {{1}, {5}, {QStringLiteral("0")}, {QStringLiteral("1000")}};
    case kComposition:
        return {{1, 2}, {2}, {QStringLiteral("0")}, {QStringLiteral("100")}};
    case kHeatCapacity:
        return {{0, 1, 2, 3, 4}, {}, {}, {}};
    case kCritical:
        return {{0, 1, 2, 3},
                {0, 1, 2, 3},
                {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
                {QStringLiteral("5000"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("10")}};
    case kFormationHeat:
        return {{}, {0}, {QStringLiteral("-100000000")}, {QStringLiteral("100000000")}};
    case kPetroleum:
        return {{},
                {0, 1, 2, 3},
                {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
                {QStringLiteral("20"), QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("1000")}};
    default:
        return {};
    }
}

}  // namespace

CompoundFieldCheck CheckCompoundPage(int page, const QStringList& texts)
{
    const PageRules rules = rulesOf(page);
    const QList<int> empty = FindEmptyFields(texts, rules.required);
    if (!empty.isEmpty())
        return {CompoundFieldCheck::Missing, empty.first()};
    const QList<int> outside = FindOutOfRangeFields(texts, rules.bounded, rules.minima, rules.maxima);
    if (!outside.isEmpty())
        return {CompoundFieldCheck::OutOfRange, outside.first()};
    return {};
}

int CompoundKeyNumber(const QString& key)
{
    bool ok = false;
    const int n = key.trimmed().toInt(&ok);
    return ok ? n : -1;
}

CompoundName CheckCompoundName(const QStringList& names, const QString& loadedName, const QString& typed)
{
    if (names.isEmpty())
        return typed.isEmpty() ? CompoundName::Blank : CompoundName::New;
    bool found = false;
    for (const QString& name : names)
        found = found || name.trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0;
    if (!found)
        return CompoundName::New;
    return loadedName.trimmed() == typed.trimmed() ? CompoundName::Loaded : CompoundName::Taken;
}

int CompoundKindIndex(const QString& typeDescription, const QStringList& kindTexts)
{
    for (int i = 0; i < kindTexts.size(); ++i)
        if (kindTexts[i].trimmed().compare(typeDescription.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool AreCompoundValuesSame(const QStringList& edited, const QStringList& stored)
{
    if (edited.join(QString()).trimmed().isEmpty() && stored.join(QString()).trimmed().isEmpty())
        return false;
    if (edited.size() != stored.size())
        return false;
    for (int i = 0; i < edited.size(); ++i) {
        const QString a = edited[i].trimmed();
        const QString b = stored[i].trimmed();
        double x = 0;
        double y = 0;
        if (a.compare(b, Qt::CaseInsensitive) == 0 || (TryParseNumber(a, x) && TryParseNumber(b, y) && x == y))
            continue;
        return false;
    }
    return true;
}

double SumOfCounts(const QStringList& counts)
{
    double sum = 0;
    for (const QString& count : counts) {
        double value = 0;
        if (TryParseNumber(count.trimmed(), value))
            sum += value;
    }
    return sum;
}

QString RoundedText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

double LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

RowTable FoldCompositionRows(const RowTable& rows)
{
    RowTable folded;
    QString current;
    for (const QStringList& row : rows) {
        const QString name = row.value(0);
        const QString element = row.value(4).trimmed() + QLatin1Char(':') + row.value(5).trimmed();
        if (folded.isEmpty() || name != current) {
            folded << QStringList{name, row.value(1), row.value(2), row.value(3), element};
            current = name;
        } else {
            folded.last()[4] += QLatin1Char('/') + element;
        }
    }
    return folded;
}

}  // namespace voran
