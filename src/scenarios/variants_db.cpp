/*
 * Reads the variants database held in the shared gVariantsDb: one variant's header, or list lines
 * laid out in fixed columns. Both readers ask VariantsFileExists first and run no query without
 * the file. CloseVariantsDb resets that same shared state.
 */
#include "scenarios/variants_db.h"

#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/messages/language_texts.h"

#include <algorithm>

namespace voran {

bool ReadVariantHeader(int variant, QString& description, QString& param)
{
    // Cleared before the file check, so a false return leaves both texts empty.
    description.clear();
    param.clear();
    if (!VariantsFileExists())
        return false;
    QString id;
    bool found = false;
    Retrieve3StrValues(gVariantsDb.database, SqlSelectVariantHeader(variant), true, id, description, param, found);
    if (!found) {
        description.clear();
        param.clear();
    }
    return found;
}

namespace {

// Column i starts at position 1, 6 or 56 of the line; the first and the last
// column shifted right by three less the number of digits of their position.
int columnStart(int column, int columns)
{
    static const int kPositions[3] = {1, 6, 56};
    int position = kPositions[column];
    // Position 1 becomes 3 and 56 becomes 57; with two columns the last one starts at 6 and moves
    // to 8.
    if (column == 0 || column == columns - 1)
        position += 3 - int(QString::number(position).size());
    return position;
}

VariantLine formatLine(const QStringList& cells, int columns)
{
    QString line(100, u' ');
    for (int c = 0; c < columns; ++c) {
        const int start = columnStart(c, columns) - 1;
        // The cut keeps the line at 100 characters; a cell that reaches into the next column is
        // overwritten by that column's cell.
        const QString cell = cells.value(c).left(100 - start);
        line.replace(start, cell.size(), cell);
    }
    while (line.endsWith(u' '))
        line.chop(1);
    return {line, cells.value(0).trimmed().toInt()};
}

}  // namespace

QList<VariantLine> VariantListLines(int columns, bool withBase)
{
    // kPositions has three entries, so a larger count would read past them.
    columns = std::clamp(columns, 1, 3);
    QList<VariantLine> lines;
    if (withBase)
        lines.append(formatLine({QStringLiteral("0"), GetText(2058), QStringLiteral("0")}, columns));
    // Without the file the list still holds the base line if it was asked for.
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

void CloseVariantsDb()
{
    gVariantsDb.statement.clear();
    gVariantsDb.database.close();
    gVariantsDb.exists = false;
}

}  // namespace voran
