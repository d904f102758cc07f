#include "sources/jet_writer.h"

#include <QFile>
#include <QStringEncoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace voran::test {

namespace {

// What differs between the two formats.
struct Format {
    bool jet3 = false;
    int page = 4096;
    // A data page: type, a constant 1, free space, definition page, (Jet 4:
    // write stamp,) row count; then one 2-byte offset per row.
    int dataHeader = 14;
    // A definition page: the table block, then the column entries.
    int columnsStart = 63;
    int columnEntry = 25;
    QByteArray codec;  // Jet 3: the code page of texts and names
};

Format formatOf(JetFormat format, const char* codePage)
{
    Format f;
    if (format == JetFormat::Jet3) {
        f.jet3 = true;
        f.page = 2048;
        f.dataHeader = 10;
        f.columnsStart = 43;
        f.columnEntry = 18;
        f.codec = codePage;
    }
    return f;
}
// A page map row: type 0, the first page it covers and a bit per page.
constexpr int kMapBytes = 64;
constexpr int kMapPages = (kMapBytes - 5) * 8;
// The catalog's definition page and the page of the page maps.
constexpr int kCatalogPage = 2;
constexpr int kMapsPage = 1;

enum TypeCode : int { kShort = 0x03, kLong = 0x04, kDouble = 0x07, kDateTime = 0x08, kText = 0x0A, kOle = 0x0B };

struct Column {
    QString name;
    int code = kText;
    int length = 0;  // characters of a text column
    bool fixed = false;
    int size = 0;  // bytes: the fixed size, or the maximum of a text
    int fixedOffset = 0;
    int varIndex = 0;
};

struct Layout {
    QString name;
    QList<Column> columns;
    int fixedBytes = 0;
    int varCount = 0;
    bool system = false;
};

void put16(QByteArray& b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int at, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = char((v >> (8 * k)) & 0xFF);
}

void putDouble(QByteArray& b, int at, double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k)
        b[at + k] = char((bits >> (8 * k)) & 0xFF);
}

// A text or name as stored: UCS-2 (Jet 4) or in the code page (Jet 3).
QByteArray stored(const Format& f, const QString& text)
{
    if (f.jet3) {
        QStringEncoder encoder(f.codec.constData());
        return encoder.encode(text);
    }
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The stream cipher that masks the header of page 0 (RC4 under the
// format's fixed key).
void maskHeader(QByteArray& page, int from, int length)
{
    static const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        page[from + k] = char(page[from + k] ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

QByteArray headerPage(const Format& f)
{
    QByteArray page(f.page, '\0');
    page[1] = 0x01;
    std::memcpy(page.data() + 4, "Standard Jet DB", 15);
    put32(page, 0x14, f.jet3 ? 0 : 1);
    // The masked block from 0x18: code page, database key 0 (pages not
    // enciphered), no password, the general sort order.
    put16(page, 0x3C, 1252);
    put32(page, 0x3E, 0);
    put16(page, f.jet3 ? 0x3A : 0x6E, 0x0409);
    maskHeader(page, 0x18, f.jet3 ? 126 : 128);
    return page;
}

Layout layoutOf(const Format& f, const QString& name, const QList<Column>& given, bool system)
{
    Layout l;
    l.name = name;
    l.system = system;
    for (Column c : given) {
        switch (c.code) {
        case kShort: c.size = 2; c.fixed = true; break;
        case kLong: c.size = 4; c.fixed = true; break;
        case kDouble:
        case kDateTime: c.size = 8; c.fixed = true; break;
        case kText: c.size = f.jet3 ? c.length : 2 * c.length; break;
        default: c.size = 0; break;
        }
        if (c.fixed) {
            c.fixedOffset = l.fixedBytes;
            l.fixedBytes += c.size;
        } else {
            c.varIndex = l.varCount++;
        }
        l.columns.append(c);
    }
    return l;
}

Layout layoutOf(const Format& f, const JetTable& table)
{
    QList<Column> columns;
    for (const JetColumn& c : table.columns) {
        Column col;
        col.name = c.name;
        col.length = c.length;
        switch (c.type) {
        case JetType::Text: col.code = kText; break;
        case JetType::Short: col.code = kShort; break;
        case JetType::Long: col.code = kLong; break;
        case JetType::Double: col.code = kDouble; break;
        case JetType::DateTime: col.code = kDateTime; break;
        }
        columns.append(col);
    }
    return layoutOf(f, table.name, columns, false);
}

Layout catalogLayout(const Format& f)
{
    return layoutOf(f, QStringLiteral("MSysObjects"),
                    {{QStringLiteral("Id"), kLong}, {QStringLiteral("ParentId"), kLong},
                     {QStringLiteral("Name"), kText, 128}, {QStringLiteral("Type"), kShort},
                     {QStringLiteral("Flags"), kLong}, {QStringLiteral("LvProp"), kOle}},
                    true);
}

// Days since 30 December 1899 with the time of day as the fraction.
double jetDate(const QDateTime& t)
{
    return double(QDate(1899, 12, 30).daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// One row: the column count, the fixed columns, the variable ones, the end
// of the data, the offsets of the variable columns (last first), their
// count and the null mask (a set bit: a value). Counts and offsets take two
// bytes in Jet 4, one in Jet 3 (whose rows therefore stay below 256 bytes
// here: longer ones need a jump table, which this writer does not write).
bool encodeRow(const Format& f, const Layout& l, const QVariantList& row, QByteArray& out, QString& error)
{
    const int n = int(l.columns.size());
    QByteArray fixed(l.fixedBytes, '\0');
    QList<QByteArray> vars(l.varCount);
    QByteArray mask((n + 7) / 8, '\0');
    for (int i = 0; i < n; ++i) {
        const Column& c = l.columns[i];
        const QVariant v = row.value(i);
        if (v.isNull())
            continue;
        mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
        bool ok = true;
        switch (c.code) {
        case kShort: {
            const qlonglong x = v.toLongLong(&ok);
            if (!ok || x < -32768 || x > 32767) {
                error = QStringLiteral("%1.%2: %3 is no short integer").arg(l.name, c.name, v.toString());
                return false;
            }
            put16(fixed, c.fixedOffset, int(x));
            break;
        }
        case kLong: {
            const qlonglong x = v.toLongLong(&ok);
            if (!ok || x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max()) {
                error = QStringLiteral("%1.%2: %3 is no long integer").arg(l.name, c.name, v.toString());
                return false;
            }
            put32(fixed, c.fixedOffset, quint32(qint32(x)));
            break;
        }
        case kDouble: putDouble(fixed, c.fixedOffset, v.toDouble()); break;
        case kDateTime: {
            const QDateTime t = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            if (!t.isValid()) {
                error = QStringLiteral("%1.%2: %3 is no date").arg(l.name, c.name, v.toString());
                return false;
            }
            putDouble(fixed, c.fixedOffset, jetDate(t));
            break;
        }
        case kText: {
            const QString text = v.toString();
            if (text.size() > c.length) {
                error = QStringLiteral("%1.%2: \"%3\" is longer than %4 characters")
                            .arg(l.name, c.name, text)
                            .arg(c.length);
                return false;
            }
            vars[c.varIndex] = stored(f, text);
            break;
        }
        default:
            error = QStringLiteral("%1.%2: long values are not written").arg(l.name, c.name);
            return false;
        }
    }
    const int width = f.jet3 ? 1 : 2;
    auto putCount = [&](QByteArray& b, int at, int v) {
        if (f.jet3)
            b[at] = char(v & 0xFF);
        else
            put16(b, at, v);
    };
    out.clear();
    out.append(width, '\0');
    putCount(out, 0, n);
    out.append(fixed);
    QList<int> offsets;
    for (const QByteArray& v : vars) {
        offsets.append(int(out.size()));
        out.append(v);
    }
    if (l.varCount > 0) {
        const int eod = int(out.size());
        QByteArray tail(width * (l.varCount + 2), '\0');
        putCount(tail, 0, eod);
        for (int k = 0; k < l.varCount; ++k)
            putCount(tail, width * (1 + k), offsets[l.varCount - 1 - k]);
        putCount(tail, width * (1 + l.varCount), l.varCount);
        out.append(tail);
    }
    out.append(mask);
    if (f.jet3 && out.size() > 255) {
        error = QStringLiteral("%1: a row of %2 bytes is too long for this writer's Jet 3 rows").arg(l.name).arg(out.size());
        return false;
    }
    return true;
}

// The rows packed into data pages in their order.
bool pack(const Format& f, const QList<QByteArray>& rows, QList<QList<QByteArray>>& pages, QString& error)
{
    pages.clear();
    int used = f.page;
    for (const QByteArray& row : rows) {
        if (row.size() + 2 > f.page - f.dataHeader) {
            error = QStringLiteral("a row of %1 bytes does not fit a page").arg(row.size());
            return false;
        }
        if (pages.isEmpty() || used + 2 + row.size() > f.page) {
            pages.append(QList<QByteArray>());
            used = f.dataHeader;
        }
        pages.last().append(row);
        used += 2 + int(row.size());
    }
    return true;
}

QByteArray dataPage(const Format& f, quint32 owner, const QList<QByteArray>& rows)
{
    QByteArray page(f.page, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    put32(page, 4, owner);
    put16(page, f.dataHeader - 2, int(rows.size()));
    int end = f.page;
    for (int i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        std::memcpy(page.data() + end, rows[i].constData(), size_t(rows[i].size()));
        put16(page, f.dataHeader + 2 * i, end);
    }
    put16(page, 2, end - (f.dataHeader + 2 * int(rows.size())));
    return page;
}

QByteArray mapRow(int first, const QList<int>& pages)
{
    QByteArray map(kMapBytes, '\0');
    put32(map, 1, quint32(first));
    for (const int p : pages) {
        const int bit = p - first;
        map[5 + bit / 8] = char(map[5 + bit / 8] | (1 << (bit % 8)));
    }
    return map;
}

// Jet 4: the table block from offset 8 (length, a tag, rows, autonumber
// fields, eight unused bytes), the table type at 40, the column counts at 41,
// 43 and 45, the index counts, the two page maps at 55 and 59; a column
// entry of 25 bytes (type, tag, number, variable offset, id, sort order,
// flags at 15, fixed offset at 21, length at 23); names with a 2-byte length.
// Jet 3: "VC" at 2, the block from 8 (length, rows, autonumber), the table
// type at 20, counts at 21, 23 and 25, the maps at 35 and 39; a column entry
// of 18 bytes (type, number, variable offset, id, sort order, code page at
// 11, flags at 13, fixed offset at 14, length at 16); names with a 1-byte
// length.
QByteArray definitionPage(const Format& f, const Layout& l, int rowCount, quint32 usedMap, quint32 freeMap,
                          QString& error)
{
    QByteArray page(f.page, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    const int n = int(l.columns.size());
    const int block = f.jet3 ? -20 : 0;  // Jet 3's fields stand 20 bytes earlier
    if (f.jet3) {
        page[2] = 'V';
        page[3] = 'C';
        put32(page, 12, quint32(rowCount));
    } else {
        put32(page, 16, quint32(rowCount));
    }
    page[40 + block] = char(l.system ? 0x53 : 0x4E);
    put16(page, 41 + block, n);
    put16(page, 43 + block, l.varCount);
    put16(page, 45 + block, n);
    put32(page, 55 + block, usedMap);
    put32(page, 59 + block, freeMap);
    int at = f.columnsStart;
    for (int i = 0; i < n; ++i) {
        const Column& c = l.columns[i];
        page[at] = char(c.code);
        if (f.jet3) {
            put16(page, at + 1, i);
            put16(page, at + 3, c.fixed ? 0 : c.varIndex);
            put16(page, at + 5, i);
            if (c.code == kText) {
                put16(page, at + 9, 0x0409);
                put16(page, at + 11, 1252);
            }
            page[at + 13] = char(c.fixed ? 0x03 : 0x02);
            put16(page, at + 14, c.fixed ? c.fixedOffset : 0);
            put16(page, at + 16, c.size);
        } else {
            put16(page, at + 5, i);
            put16(page, at + 7, c.fixed ? 0 : c.varIndex);
            put16(page, at + 9, i);
            if (c.code == kText)
                put16(page, at + 11, 0x0409);
            page[at + 15] = char(c.fixed ? 0x03 : 0x02);
            put16(page, at + 21, c.fixed ? c.fixedOffset : 0);
            put16(page, at + 23, c.size);
        }
        at += f.columnEntry;
    }
    for (const Column& c : l.columns) {
        const QByteArray name = stored(f, c.name);
        const int lengthBytes = f.jet3 ? 1 : 2;
        if (at + lengthBytes + name.size() + 2 > f.page || (f.jet3 && name.size() > 255)) {
            error = QStringLiteral("the definition of %1 does not fit a page").arg(l.name);
            return QByteArray();
        }
        if (f.jet3)
            page[at] = char(name.size());
        else
            put16(page, at, int(name.size()));
        std::memcpy(page.data() + at + lengthBytes, name.constData(), size_t(name.size()));
        at += lengthBytes + int(name.size());
    }
    put16(page, at, 0xFFFF);
    at += 2;
    put32(page, 8, quint32(at - 8));
    if (!f.jet3)
        put16(page, 2, f.page - at);
    return page;
}

struct Planned {
    Layout layout;
    QList<QList<QByteArray>> pages;  // the rows of each data page
    int rowCount = 0;
    int definition = 0;   // page number of the definition
    QList<int> dataPages;  // page numbers of the data pages
};

bool encodeAll(const Format& f, const Layout& l, const QList<QVariantList>& rows, Planned& out, QString& error)
{
    QList<QByteArray> encoded;
    for (const QVariantList& row : rows) {
        QByteArray bytes;
        if (!encodeRow(f, l, row, bytes, error))
            return false;
        encoded.append(bytes);
    }
    out.layout = l;
    out.rowCount = int(rows.size());
    return pack(f, encoded, out.pages, error);
}

QList<QVariantList> catalogRows(const QList<Planned>& tables)
{
    const int parent = 0x0F000001;
    QList<QVariantList> rows;
    rows.append({kCatalogPage, parent, QStringLiteral("MSysObjects"), 1, qint32(0x80000002u), QVariant()});
    for (const Planned& t : tables)
        rows.append({t.definition, parent, t.layout.name, 1, 0, QVariant()});
    return rows;
}

}  // namespace

bool WriteJetDatabase(const QString& path, const QList<JetTable>& tables, QString* error, JetFormat format,
                      const char* codePage)
{
    const Format f = formatOf(format, codePage);
    QString why;
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QList<Planned> planned;
    for (const JetTable& t : tables) {
        Planned p;
        if (!encodeAll(f, layoutOf(f, t), t.rows, p, why))
            return fail(why);
        planned.append(p);
    }
    if (2 * (planned.size() + 1) * (kMapBytes + 2) > f.page - f.dataHeader)
        return fail(QStringLiteral("too many tables for one page of page maps"));

    // Page numbers: header, page maps, the catalog's definition and data,
    // then each table's definition and data.
    Planned catalog;
    if (!encodeAll(f, catalogLayout(f), catalogRows(planned), catalog, why))
        return fail(why);
    catalog.definition = kCatalogPage;
    int next = kCatalogPage + 1;
    for (int k = 0; k < catalog.pages.size(); ++k)
        catalog.dataPages.append(next++);
    for (Planned& t : planned) {
        t.definition = next++;
        for (int k = 0; k < t.pages.size(); ++k)
            t.dataPages.append(next++);
        if (!t.dataPages.isEmpty() && t.dataPages.last() - t.dataPages.first() >= kMapPages)
            return fail(QStringLiteral("the table %1 has more pages than one page map covers").arg(t.layout.name));
    }
    // The catalog again, now that the definition pages are known (its rows
    // keep their sizes, so its pages stay as planned).
    const QList<QList<QByteArray>> catalogPages = catalog.pages;
    if (!encodeAll(f, catalogLayout(f), catalogRows(planned), catalog, why))
        return fail(why);
    if (catalog.pages.size() != catalogPages.size())
        return fail(QStringLiteral("the catalog changed its size"));

    QList<Planned*> all{&catalog};
    for (Planned& t : planned)
        all.append(&t);
    QList<QByteArray> maps;
    QList<QByteArray> pages(next);
    pages[0] = headerPage(f);
    for (int k = 0; k < all.size(); ++k) {
        Planned& t = *all[k];
        const int first = t.definition + 1;
        maps.append(mapRow(first, t.dataPages));
        maps.append(mapRow(first, {}));
        const quint32 usedMap = (quint32(kMapsPage) << 8) | quint32(2 * k);
        const quint32 freeMap = (quint32(kMapsPage) << 8) | quint32(2 * k + 1);
        pages[t.definition] = definitionPage(f, t.layout, t.rowCount, usedMap, freeMap, why);
        if (pages[t.definition].isEmpty())
            return fail(why);
        for (int d = 0; d < t.dataPages.size(); ++d)
            pages[t.dataPages[d]] = dataPage(f, quint32(t.definition), t.pages[d]);
    }
    pages[kMapsPage] = dataPage(f, 0, maps);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    for (const QByteArray& page : pages) {
        if (file.write(page) != f.page)
            return fail(file.errorString());
    }
    file.close();
    return file.error() == QFileDevice::NoError || fail(file.errorString());
}

}  // namespace voran::test
