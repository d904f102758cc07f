/*
 * Builds small workbooks and dBASE files on disk from rows of variants, so that tests read real
 * files with known contents. The xlsx writer hands its cells to libxlsxwriter, and the dBASE
 * writer lets shapelib make the header but lays out each record's bytes itself. The old workbook
 * is built by hand: small byte helpers make records, workbookStream joins them into one stream,
 * and WriteFixtureOldWorkbook wraps that in a compound file. The calls share no state, and each
 * writer reports failure by returning false.
 */
#include "sources/file_fixtures.h"

#include <QFile>
#include <QStringEncoder>

#include <cstring>

#include <shapefil.h>
#include <xlsxwriter.h>

namespace voran::test {

bool WriteFixtureWorkbook(const QString& path, const QList<FixtureSheet>& sheets)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return false;
    // A date cell is stored as a number; only this format lets a reader tell it from a plain
    // value.
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy hh:mm:ss");
    for (const FixtureSheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        // The library refuses a sheet name that is invalid or already used. The book must still be
        // closed here, as that is what frees it.
        if (!ws) {
            workbook_close(book);
            return false;
        }
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& v = sheet.rows[r][c];
                // A null or any type not listed writes nothing, so the cell stays empty but keeps
                // its place in the row.
                switch (v.typeId()) {
                case QMetaType::QString:
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                    break;
                case QMetaType::Double:
                case QMetaType::Int:
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime t = v.toDateTime();
                    // The seconds are whole, so milliseconds are dropped.
                    lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                    t.time().minute(), double(t.time().second())};
                    worksheet_write_datetime(ws, lxw_row_t(r), lxw_col_t(c), &dt, dateFormat);
                    break;
                }
                default:
                    break;
                }
            }
        }
    }
    // The file is put together and written only now, so a path that cannot be written shows up
    // here and not in workbook_new. The call frees the book whether or not it succeeds.
    return workbook_close(book) == LXW_NO_ERROR;
}

namespace {

// Low byte first: 0x0809 becomes 09 08. Bits above the sixteenth are dropped.
QByteArray le16(int n)
{
    QByteArray b(2, '\0');
    b[0] = char(n & 0xFF);
    b[1] = char((n >> 8) & 0xFF);
    return b;
}

QByteArray le32(quint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (8 * i)) & 0xFF);
    return b;
}

// A record is its type, the length of its data in two bytes, then the data. No continuation
// records are made, so each block must fit a single record.
QByteArray biffRecord(int type, const QByteArray& data)
{
    return le16(type) + le16(int(data.size())) + data;
}

// A text as BIFF8 writes it: the count of characters, a flag byte (1: the
// characters in UTF-16), the characters.
QByteArray unicodeText(const QString& text, bool shortCount)
{
    QByteArray chars;
    for (const QChar c : text)
        chars += le16(c.unicode());
    // Sheet names take a one-byte count and shared strings a two-byte one. "Data" with the short
    // count is 04 01 and then 44 00 61 00 74 00 61 00, ten bytes in all.
    return (shortCount ? QByteArray(1, char(text.size())) : le16(int(text.size()))) + QByteArray(1, '\1') + chars;
}

// Opens the globals (kind 0x0005) or a sheet (kind 0x0010); each such part is closed by a record
// 0x000A.
QByteArray bof(int kind)
{
    return biffRecord(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
}

// Copies the double as it lies in memory, which matches the file's byte order on a little-endian
// machine.
QByteArray doubleBytes(double x)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &x, 8);
    return b;
}

// The workbook stream: globals (date mode, two cell formats: general and the
// built-in date-time format 22, the sheets, the shared strings), then each
// sheet's cells.
QByteArray workbookStream(const QList<FixtureSheet>& sheets)
{
    QStringList strings;
    QList<QByteArray> bodies;
    for (const FixtureSheet& sheet : sheets) {
        int width = 0;
        QByteArray cells;
        for (int r = 0; r < sheet.rows.size(); ++r) {
            width = std::max(width, int(sheet.rows[r].size()));
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& v = sheet.rows[r][c];
                const QByteArray at = le16(r) + le16(c);
                if (v.typeId() == QMetaType::QString) {
                    // A text cell holds only an index into the shared strings, so equal texts from
                    // all sheets share one entry, numbered by first appearance.
                    qsizetype k = strings.indexOf(v.toString());
                    if (k < 0) {
                        k = strings.size();
                        strings.append(v.toString());
                    }
                    cells += biffRecord(0x00FD, at + le16(0) + le32(quint32(k)));
                } else if (v.typeId() == QMetaType::QDateTime) {
                    const QDateTime t = v.toDateTime();
                    // Counts days from 30 December 1899, with the time as a fraction: 1 March 2024
                    // 06:00 is 45352.25. Both ends are taken as UTC so that no change to summer
                    // time shifts the result.
                    const double serial = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                                              .secsTo(QDateTime(t.date(), t.time(), Qt::UTC)) /
                                          86400.0;
                    cells += biffRecord(0x0203, at + le16(1) + doubleBytes(serial));
                } else if (!v.isNull()) {
                    cells += biffRecord(0x0203, at + le16(0) + doubleBytes(v.toDouble()));
                }
            }
        }
        // The bounds are first row, row after the last, first column and column after the last.
        // Empty cells count towards the width though they have no record.
        const QByteArray dimensions = biffRecord(0x0200, le32(0) + le32(quint32(sheet.rows.size())) + le16(0) + le16(width) + le16(0));
        bodies.append(bof(0x0010) + dimensions + cells + biffRecord(0x000A, {}));
    }
    QByteArray sst = le32(quint32(strings.size())) + le32(quint32(strings.size()));
    for (const QString& t : strings)
        sst += unicodeText(t, false);
    QByteArray xf(20, '\0');
    QByteArray dateXf = xf;
    dateXf.replace(2, 2, le16(22));
    // The order of the two cell formats is fixed: cells refer to them by index, 0 for general and
    // 1 for date-time.
    QByteArray head = bof(0x0005) + biffRecord(0x0022, le16(0)) + biffRecord(0x00E0, xf) + biffRecord(0x00E0, dateXf);
    QList<QByteArray> names;
    int sheetRecords = 0;
    for (const FixtureSheet& sheet : sheets) {
        names.append(unicodeText(sheet.name, true));
        // Size of the sheet's record: 4 bytes of type and length, 6 of offset and flags, then the
        // name. It must match what is written below, or every sheet offset would be wrong. "Data"
        // takes 4 + 6 + 10 = 20 bytes.
        sheetRecords += 4 + 6 + int(names.last().size());
    }
    const QByteArray tail = biffRecord(0x00FC, sst) + biffRecord(0x000A, {});
    // Sheet records hold the position of each sheet's first byte in the stream, so the size of
    // everything before the bodies has to be known first.
    quint32 offset = quint32(head.size() + sheetRecords + tail.size());
    QByteArray stream = head;
    for (int k = 0; k < sheets.size(); ++k) {
        stream += biffRecord(0x0085, le32(offset) + QByteArray(2, '\0') + names[k]);
        offset += quint32(bodies[k].size());
    }
    stream += tail;
    for (const QByteArray& body : bodies)
        stream += body;
    return stream;
}

QByteArray directoryEntry(const QString& name, int type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e(128, '\0');
    QByteArray utf16;
    for (const QChar c : name)
        utf16 += le16(c.unicode());
    e.replace(0, int(utf16.size()), utf16);
    // The length in bytes includes the closing zero character, so "Workbook" gives 16 + 2 = 18. An
    // empty name gives 0, which marks an unused entry.
    e.replace(64, 2, le16(name.isEmpty() ? 0 : int(utf16.size()) + 2));
    e[66] = char(type);
    e[67] = char(1);
    // No left or right sibling, then the child, which is the index of another entry.
    e.replace(68, 12, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child));
    e.replace(116, 8, le32(start) + le32(size));
    return e;
}

void put(QByteArray& record, int offset, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        record[offset + i] = bytes[i];
}

QByteArray littleEndian(qint32 n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(n) >> (8 * i)) & 0xFF);
    return b;
}

}  // namespace

bool WriteFixtureDbase(const QString& path, const QList<FixtureField>& fields, const QList<QVariantList>& rows,
                       const char* codePage, const char* codec)
{
    const QByteArray file = QFile::encodeName(path);
    DBFHandle dbf = codePage ? DBFCreateEx(file.constData(), codePage) : DBFCreate(file.constData());
    if (!dbf)
        return false;
    for (const FixtureField& f : fields)
        if (DBFAddNativeFieldType(dbf, f.name, f.type, f.width, f.decimals) < 0) {
            DBFClose(dbf);
            return false;
        }
    bool ok = true;
    QStringEncoder encode(codec);
    for (int r = 0; ok && r < rows.size(); ++r) {
        // Each record is written as its raw bytes: a blank deletion flag,
        // then every field at its offset.
        QByteArray record(dbf->nRecordLength, ' ');
        for (int f = 0; f < fields.size(); ++f) {
            // A row shorter than the field list gives a null here, so its missing fields stay
            // blank.
            const QVariant v = rows[r].value(f);
            const int offset = dbf->panFieldOffset[f];
            const int width = dbf->panFieldSize[f];
            if (v.isNull())
                continue;
            QByteArray bytes;
            switch (fields[f].type) {
            case 'C':
                // A byte array skips the encoder, so a test can store exact bytes.
                bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray(encode(v.toString()));
                break;
            case 'N':
                bytes = QByteArray::number(v.toDouble(), 'f', fields[f].decimals).rightJustified(width);
                break;
            case 'D':
                bytes = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                break;
            case 'T': {
                const QDateTime t = v.toDateTime();
                // 1 March 2024 06:00 is stored as day 2460371 and 21600000 milliseconds.
                bytes = littleEndian(qint32(t.date().toJulianDay())) + littleEndian(t.time().msecsSinceStartOfDay());
                break;
            }
            default:
                break;
            }
            // Cut to the field's width, so that a long value cannot run into the next field or
            // past the record.
            put(record, offset, bytes.left(width));
        }
        ok = DBFWriteTuple(dbf, r, record.data());
    }
    DBFClose(dbf);
    return ok;
}

bool WriteFixtureOldWorkbook(const QString& path, const QList<FixtureSheet>& sheets)
{
    constexpr int kSector = 512;
    QByteArray stream = workbookStream(sheets);
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    // The one FAT sector has 512 / 4 = 128 entries, two of them taken by the FAT and the
    // directory. That leaves 126 sectors, or 64512 bytes.
    if (2 + streamSectors > kSector / 4)
        return false;
    // Taken before the padding, so the directory states the length without the filler.
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // Sector 0 the FAT, sector 1 the directory, then the stream's chain.
    QByteArray fat = le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    for (int k = 0; k < streamSectors; ++k)
        fat += le32(k + 1 < streamSectors ? quint32(k + 3) : 0xFFFFFFFE);
    while (fat.size() < kSector)
        fat += le32(0xFFFFFFFF);
    // Four entries of 128 bytes fill the sector exactly. The root's child is entry 1, the
    // workbook, whose chain starts at sector 2.
    const QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                                 directoryEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, streamSize) +
                                 directoryEntry(QString(), 0, 0xFFFFFFFF, 0, 0) +
                                 directoryEntry(QString(), 0, 0xFFFFFFFF, 0, 0);
    // Sizes are powers of two: 9 means sectors of 512 bytes. These fields take 80 bytes; the last
    // of them says that the FAT is in sector 0, and the filler below marks the remaining FAT
    // places as unused.
    QByteArray header = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0') + le16(0x003E) + le16(3) +
                        le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(1) + le32(1) +
                        le32(0) + le32(4096) + le32(0xFFFFFFFE) + le32(0) + le32(0xFFFFFFFE) + le32(0) + le32(0);
    while (header.size() < kSector)
        header += le32(0xFFFFFFFF);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray file = header + fat + directory + stream;
    return f.write(file) == file.size();
}

bool TruncateFile(const QString& path, qint64 bytes)
{
    // A count above the present size would lengthen the file instead of cutting it.
    QFile f(path);
    return f.resize(bytes);
}

}  // namespace voran::test
