#include "analysis/review/review_tables.h"

#include "core/task/task.h"
#include "exchange/exchange.h"

#include <algorithm>
#include <numeric>

namespace voran {

namespace {

const QString kMissing = QStringLiteral("---");

// Indices 1..count ordered by name, case not counting, equal names in order.
QList<int> SortedByName(const QStringList& names)
{
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return names[a].compare(names[b], Qt::CaseInsensitive) < 0;
    });
    return order;
}

int FindName(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SingleValue(double v)
{
    return double(float(v));
}

// A tolerance as the sheet shows it: a relative one (negative) as "p%" text.
QVariant ShownTolerance(double e)
{
    if (e < 0)
        return QStringLiteral("'") + QString::number(double(float(-e)), 'g', 7) + QLatin1Char('%');
    return SingleValue(e);
}

bool SameShown(const QVariant& a, const QVariant& b)
{
    const bool na = a.typeId() == QMetaType::Double, nb = b.typeId() == QMetaType::Double;
    if (na && nb)
        return float(a.toDouble()) == float(b.toDouble());
    if (na != nb)
        return false;
    return a.toString() == b.toString();
}

}  // namespace

ReviewTable MakeReviewTable(int columns, const QList<QVariantList>& rows)
{
    if (rows.isEmpty() || columns < 1)
        return {};
    ReviewTable t(columns - 1, int(rows.size()) - 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < rows[r].size(); ++c)
            t(c, r) = rows[r][c];
    return t;
}

QVariant ReviewName(const QString& name)
{
    return QStringLiteral("'") + name;
}

ReviewTable CompareNameLists(const QStringList& names1, const QStringList& texts1, const QStringList& names2,
                             const QStringList& texts2)
{
    QList<QVariantList> rows;
    for (int i : SortedByName(names1)) {
        const int j = FindName(names2, names1[i]);
        if (j >= 0)
            rows.append({ReviewName(names1[i]), texts1.value(i), ReviewName(names2[j]), texts2.value(j)});
        else
            rows.append({ReviewName(names1[i]), texts1.value(i), kMissing, kMissing});
    }
    for (int j : SortedByName(names2))
        if (FindName(names1, names2[j]) < 0)
            rows.append({kMissing, kMissing, ReviewName(names2[j]), texts2.value(j)});
    return MakeReviewTable(4, rows);
}

ReviewTable CompareExportLists(const ExportValueTable& values1, const ExportValueTable& values2)
{
    const auto tagsAndUnits = [](const ExportValueTable& v, QStringList& tags, QStringList& units) {
        for (const QStringList& row : v.Rows) {
            if (row.value(0).isEmpty())
                continue;  // the table of an empty export list
            tags.append(row.value(0));
            units.append(row.value(2));
        }
    };
    QStringList tags1, units1, tags2, units2;
    tagsAndUnits(values1, tags1, units1);
    tagsAndUnits(values2, tags2, units2);
    return CompareNameLists(tags1, units1, tags2, units2);
}

StandardValue ParseValueText(const QString& text)
{
    StandardValue s;
    const QString upper = text.toUpper();
    const qsizetype colon = upper.indexOf(QLatin1Char(':'));
    if (colon < 1 || upper.mid(colon + 1).trimmed().isEmpty())
        return s;
    ParsedValueText parsed;
    const bool ok = SplitValueText(text, parsed);
    s.unit = parsed.unit;
    if (!ok)
        return s;
    s.ok = true;
    s.type = parsed.type;
    s.value = parsed.value;
    s.tolerance = parsed.type == QLatin1String("M") ? parsed.error : 0;
    return s;
}

ReviewTable CompareWithStandardData(Kind kind, const VariableList& list)
{
    QStringList names;
    for (int i = 1; i <= list.Count; ++i)
        names.append(list.Name.value(i));
    QList<QVariantList> rows;
    for (int k : SortedByName(names)) {
        const int i = k + 1;
        const QString type = list.Type.value(i);
        const QString unit = kind == Kind::V ? QStringLiteral("1") : GetVariableUnit(kind, i);
        QVariantList row {ReviewName(list.Name.value(i)), list.Description.value(i), type,
                          SingleValue(list.MeasuredValue.value(i)),
                          type == QLatin1String("N") ? QVariant() : ShownTolerance(list.MaxError.value(i)), unit};
        const QString text = list.ValueText.value(i);
        if (!text.trimmed().isEmpty()) {
            const StandardValue s = ParseValueText(text);
            const QVariant tolerance =
                !s.ok || s.type == QLatin1String("N") ? QVariant() : ShownTolerance(s.tolerance);
            row << (s.ok ? QVariant(s.type) : QVariant()) << (s.ok ? SingleValue(s.value) : QVariant())
                << tolerance << s.unit;
            QString flags;
            if (s.type != type)
                flags += QStringLiteral("T!  ");
            if (float(s.value) != float(list.MeasuredValue.value(i)))
                flags += QStringLiteral("V!  ");
            if (!SameShown(tolerance, row[4]))
                flags += QStringLiteral("E!  ");
            // Value texts are upper case; the task's units need not be.
            if (s.unit.compare(unit, Qt::CaseInsensitive) != 0)
                flags += QStringLiteral("U!  ");
            row << flags;
        }
        rows.append(row);
    }
    if (rows.isEmpty())
        return {};
    rows.append(QVariantList());
    return MakeReviewTable(11, rows);
}

}  // namespace voran
