#include "scenarios/variants/variant_compare.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "scenarios/variants/variant_records.h"
#include "scenarios/variants/variant_rows.h"

#include <algorithm>
#include <array>
#include <map>

namespace voran {

namespace {

// The kinds in the order of their sheets in the workbook.
const QStringList kSheetKinds = {KindCode(Kind::UDE), QStringLiteral("V"), KindCode(Kind::EPS),
                                 QStringLiteral("X"),   QStringLiteral("P"), QStringLiteral("T"),
                                 QStringLiteral("C"),   QStringLiteral("S")};
const QString kUde = KindCode(Kind::UDE);
const QString kDash = QStringLiteral("-");

QString sheetKind(const QString& qtp)
{
    const QString kind = qtp.trimmed().toUpper();
    if (ParseKind(kind) == Kind::MF || ParseKind(kind) == Kind::HF || ParseKind(kind) == Kind::M)
        return QStringLiteral("S");
    return kind;
}

QString kindTitle(const QString& kind)
{
    if (kind == QLatin1String("S"))
        return GetText(877);
    if (kind == QLatin1String("C"))
        return GetText(242) + QStringLiteral(" <") + GetText(877) + QLatin1Char('>');
    if (kind == QLatin1String("T"))
        return GetText(243);
    if (kind == QLatin1String("P"))
        return GetText(866);
    if (kind == QLatin1String("X"))
        return GetText(872);
    if (ParseKind(kind) == Kind::EPS)
        return GetText(868);
    if (kind == QLatin1String("V"))
        return GetText(261);
    return GetText(1876) + QStringLiteral(" (") + GetText(2227) + QLatin1Char(')');
}

QString numberText(double x)
{
    return ShortestNumberText(x == 0 ? 0 : RoundToSignificant(x, 5));
}

QString variantTitle(int vid)
{
    return GetText(2052) + QStringLiteral(" #") + QString::number(vid);
}

// The class of a user equation's use kind, and whether it is in use.
QString equationClass(int use)
{
    if (use == kEquationPreprocessing || use == kEquationPreprocessingUnused)
        return QStringLiteral("Pre");
    if (use == kEquationPostprocessing)
        return QStringLiteral("Post");
    return QStringLiteral("Model");
}

QString useText(int use)
{
    if (equationClass(use) == QLatin1String("Post"))
        return QStringLiteral("Post");
    return GetText(use == kEquationPreprocessing || use == 1 ? 1686 : 1687);
}

QString itemDescription(const TaskModel& base, const QString& kind, const VariantValue& row)
{
    if (kind == kUde)
        return base.Equations.Description.value(row.qid);
    const VariableList* list = VariableListOfKind(base, ParseKind(kind) == Kind::C ? Kind::S : ParseKind(kind));
    return list ? list->Description.value(row.qid) : QString();
}

// The nine columns of one stored row beside the base task (column 8 the
// stored value as read).
QStringList comparedRow(const TaskModel& base, const QString& kind, const VariantValue& row)
{
    const QString qtp = row.qtp.trimmed().toUpper();
    const bool concentration = kind == QLatin1String("C");
    QStringList c(9);
    c[0] = concentration ? row.cnm.trimmed() + u'<' + row.qnm.trimmed() + u'>' : row.qnm.trimmed();
    c[1] = itemDescription(base, kind, row);
    if (kind == kUde) {
        const int baseUse = int(GetRecordVariableValue(base, Kind::UDE, row.qid));
        const int variantUse = row.mval.trimmed().toInt();
        c[2] = useText(baseUse);
        c[3] = c[6] = equationClass(baseUse);
        c[4] = c[7] = kDash;
        c[5] = equationClass(baseUse) == QLatin1String("Post") ? QStringLiteral("Post") : useText(variantUse);
        c[8] = QString::number(variantUse);
        return c;
    }
    const QString baseType = GetRecordMeasType(base, ParseKind(qtp), row.qid, row.cid).trimmed();
    c[2] = baseType;
    c[3] = numberText(GetRecordVariableValue(base, ParseKind(qtp), row.qid, row.cid));
    c[4] = baseType.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0
               ? numberText(GetRecordMaxError(base, ParseKind(qtp), row.qid, row.cid))
               : kDash;
    c[5] = row.mtp.trimmed();
    c[6] = row.vval.trimmed().isEmpty() ? c[3] : row.vval.trimmed();
    c[7] = row.merr.trimmed().isEmpty() ? kDash : row.merr.trimmed();
    c[8] = row.vval.trimmed();
    if (!c[8].isEmpty()) {
        QString mark = GetText(1822);
        mark.remove(u':');
        c[1] += QStringLiteral(":  ") + (c[2] != c[5] ? QStringLiteral(" + ") : QString()) +
                mark.trimmed().toUpper() + QStringLiteral(" !");
    }
    return c;
}

bool rowDiffers(const QStringList& c, const VariantValue& row, const TaskModel& base, const QString& kind)
{
    if (kind == kUde && row.mval.trimmed().toInt() != int(GetRecordVariableValue(base, Kind::UDE, row.qid)))
        return true;
    return c[2] != c[5] || c[3] != c[6] || c[4] != c[7];
}

ExcelSheet kindSheet(int vid, const QString& kind, const QList<QStringList>& kept)
{
    ExcelSheet sheet;
    const QString n = QStringLiteral(" #") + QString::number(vid);
    sheet.name = kind;
    sheet.title = variantTitle(vid) + QStringLiteral(":  ") + kindTitle(kind).toUpper();
    if (kind == kUde) {
        sheet.columnTitles = {GetText(781), GetText(124), GetText(121), GetText(1697), GetText(1697) + n};
        sheet.columnFormats = QStringList(5, QStringLiteral("@"));
        StringTable table(4, int(kept.size()) - 1);
        for (int r = 0; r < kept.size(); ++r) {
            const QStringList& c = kept.at(r);
            const QStringList reduced = {c[0], c[1], c[3], c[2], c[5]};
            for (int col = 0; col < 5; ++col)
                table(col, r) = reduced[col];
        }
        sheet.table = table;
        return sheet;
    }
    const QString name = kind == QLatin1String("C")
                             ? GetText(781) + u'<' + GetText(132).toLower() + u'>'
                             : GetText(781);
    sheet.columnTitles = {name,         GetText(124),          GetText(121),     GetText(1626), GetText(1303),
                          GetText(121) + n, GetText(1626) + n, GetText(1303) + n, QString()};
    const QString text = QStringLiteral("@");
    sheet.columnFormats = {text, text, text, QString(), QString(), text, QString(), QString(), QString()};
    StringTable table(8, int(kept.size()) - 1);
    for (int r = 0; r < kept.size(); ++r)
        for (int col = 0; col < 9; ++col)
            table(col, r) = kept.at(r).at(col);
    sheet.table = table;
    return sheet;
}

// The summary: the not-measured variables on the left, the measured and
// fixed ones on the right, each side numbered from 1; rows with a stored
// value and user equations are not listed.
ExcelSheet summarySheet(int vid, const QList<std::pair<QString, QStringList>>& kept)
{
    std::map<int, std::array<QString, 6>> records;
    int left = 0, right = 0;
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
        const QString& kind = it->first;
        const QStringList& c = it->second;
        if (kind == kUde || !c[8].isEmpty())
            continue;
        const QString type = c[5].toUpper();
        const QString name = kind.leftJustified(4) + c[0];
        if (type == QLatin1String("N") || type == QLatin1String("NN") || type == QLatin1String("NO")) {
            auto& rec = records[++left];
            rec[0] = name;
            rec[1] = c[1];
            rec[2] = c[5];
        } else if (type == QLatin1String("M") || type == QLatin1String("MC") || type == QLatin1String("MN") ||
                   type == QLatin1String("F")) {
            auto& rec = records[++right];
            rec[3] = name;
            rec[4] = c[1];
            rec[5] = c[5];
        }
    }
    ExcelSheet sheet;
    const QString n = QStringLiteral(" #") + QString::number(vid);
    sheet.name = GetText(9715, 0);
    sheet.title = variantTitle(vid);
    sheet.columnTitles = {GetText(38),  GetText(781), GetText(124), GetText(121) + n,
                          QStringLiteral("<--->"), GetText(781), GetText(124), GetText(121) + n};
    const QString text = QStringLiteral("@");
    sheet.columnFormats = {QStringLiteral("0"), text, text, text, text, text, text, text};
    StringTable table(7, int(records.size()) - 1);
    int r = 0;
    for (const auto& [no, rec] : records) {
        table(0, r) = QString::number(no);
        for (int col = 0; col < 3; ++col) {
            table(1 + col, r) = rec[col];
            table(5 + col, r) = rec[3 + col];
        }
        ++r;
    }
    sheet.table = table;
    return sheet;
}

}  // namespace

QList<ExcelSheet> VariantComparisonSheets(int vid, const QList<VariantValue>& rows, const TaskModel& base)
{
    QList<ExcelSheet> sheets;
    QList<std::pair<QString, QStringList>> allKept;
    for (const QString& kind : kSheetKinds) {
        QList<QStringList> kept;
        for (const VariantValue& row : rows) {
            if (sheetKind(row.qtp) != kind)
                continue;
            const QStringList c = comparedRow(base, kind, row);
            if (rowDiffers(c, row, base, kind))
                kept.append(c);
        }
        if (kept.isEmpty())
            continue;
        sheets.append(kindSheet(vid, kind, kept));
        for (const QStringList& c : kept)
            allKept.append({kind, c});
    }
    if (sheets.isEmpty())
        return sheets;
    sheets.append(summarySheet(vid, allKept));
    return sheets;
}

QString CompareVariant(int vid, const TaskModel& base)
{
    const QList<ExcelSheet> sheets = VariantComparisonSheets(vid, ReadVariantItems(vid), base);
    if (sheets.isEmpty()) {
        MsgBox(variantTitle(vid) + QStringLiteral(": ") + GetText(2074), MsgButtons::Ok, MsgIcon::Information,
               GetFormCaption(true, true));
        return QString();
    }
    // The export writes the sheets last first.
    QList<ExcelSheet> written(sheets.crbegin(), sheets.crend());
    SetExportFileName(QStringLiteral("PRINT"));
    return SaveExcelSheets(written, 7);
}

}  // namespace voran
