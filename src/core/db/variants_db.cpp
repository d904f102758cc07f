#include "core/db/variants_db.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"

#include <QFileInfo>

#include <algorithm>

namespace voran {

VariantHeaderRead FindVariantHeader(int variant, QString& description, QString& param)
{
    description.clear();
    param.clear();
    if (!HasVariantsFile())
        return VariantHeaderRead::Missing;
    const QString file = paths::databaseFile(VariantsFilePath());
    if (!VariantsFileExists())
        return VariantHeaderRead::Damaged;
    QString id;
    bool found = false;
    Retrieve3StrValues(gVariantsDb.database, SqlSelectVariantHeader(variant), true, id, description, param, found);
    if (found)
        return VariantHeaderRead::Found;
    description.clear();
    param.clear();
    // A variant that cannot be found in a file that fails its check is not
    // called missing: the damage is.
    return PassesIntegrityCheck(file, QString()) ? VariantHeaderRead::Missing : VariantHeaderRead::Damaged;
}

bool ReadVariantHeader(int variant, QString& description, QString& param)
{
    return FindVariantHeader(variant, description, param) == VariantHeaderRead::Found;
}

namespace {

// Column i starts at position 1, 6 or 56 of the line; the first and the last
// column shifted right by three less the number of digits of their position.
int columnStart(int column, int columns)
{
    static const int kPositions[3] = {1, 6, 56};
    int position = kPositions[column];
    if (column == 0 || column == columns - 1)
        position += 3 - int(QString::number(position).size());
    return position;
}

// A line of 100 blanks with each cell written from its (1-based) position,
// trimmed on the right.
QString placedLine(const QStringList& cells, const QList<int>& positions)
{
    QString line(100, u' ');
    for (int c = 0; c < positions.size(); ++c) {
        const int start = positions.at(c) - 1;
        const QString cell = cells.value(c).left(100 - start);
        line.replace(start, cell.size(), cell);
    }
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

VariantLine formatLine(const QStringList& cells, int columns)
{
    QList<int> positions;
    for (int c = 0; c < columns; ++c)
        positions.append(columnStart(c, columns));
    return {placedLine(cells, positions), cells.value(0).trimmed().toInt()};
}

}  // namespace

QList<VariantLine> VariantListLines(int columns, bool withBase)
{
    columns = std::clamp(columns, 1, 3);
    QList<VariantLine> lines;
    if (withBase)
        lines.append(formatLine({QStringLiteral("0"), GetText(2058), QStringLiteral("0")}, columns));
    if (!VariantsFileExists())
        return lines;
    const Recordset rs = OpenRecordset(gVariantsDb.database, SqlSelectVariantsList());
    for (const QVariantList& row : rs.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells.append(v.toString().trimmed());
        lines.append(formatLine(cells, columns));
    }
    return lines;
}

QString VariantKindLabel(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("A(M+G)");
    case 1: return QStringLiteral("B(M+C)");
    case 2: return QStringLiteral("C(R+C)");
    default: return QString();
    }
}

QStringList FormatVariantLines(QList<QStringList>& rows)
{
    QStringList lines;
    for (QStringList& row : rows) {
        while (row.size() < 3)
            row.append(QString());
        row[2] = VariantKindLabel(row.at(2).trimmed().toInt());
        lines.append(placedLine({row.at(0).trimmed(), row.at(1), row.at(2)}, {1, 6, 50}));
    }
    return lines;
}

QList<QStringList> ReadVariantsList()
{
    QList<QStringList> rows;
    const QString file = paths::databaseFile(VariantsFilePath());
    if (!QFileInfo::exists(file))
        return rows;
    Db db = Db::openFile(file, false, nullptr, true);
    if (!db.isOpen())
        return rows;
    const Recordset rs = OpenRecordset(db, SqlSelectVariantsList());
    for (const QVariantList& row : rs.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells.append(v.toString().trimmed());
        rows.append(cells);
    }
    db.close();
    return rows;
}

void FindVariantLabel(QString& label, const QStringList& ids, const QStringList& lines, QString& id)
{
    if (lines.size() == 1) {
        label = lines.first();
        id = ids.value(0).trimmed();
        return;
    }
    if (lines.size() > 1 && !id.trimmed().isEmpty()) {
        const qsizetype at = ids.indexOf(id.trimmed());
        if (at >= 0)
            label = lines.value(at);
        return;
    }
    label = QStringLiteral("0") + QString(5, u' ') + GetText(2058);
    id = QStringLiteral("0");
}

void CloseVariantsDb()
{
    gVariantsDb.statement.clear();
    gVariantsDb.database.close();
    gVariantsDb.exists = false;
}

int GetVariantCount()
{
    // A database opened only to count is closed again.
    const bool wasOpen = gVariantsDb.database.isOpen();
    int highest = 0;
    if (VariantsFileExists())
        highest = RetrieveStrValue(gVariantsDb.database, SqlSelectMaxVariantId(), false).toInt();
    if (!wasOpen)
        CloseVariantsDb();
    return highest;
}

}  // namespace voran
