#include "sources/file_fixtures.h"

#include <QFile>
#include <QStringEncoder>

#include <shapefil.h>
#include <xlsxwriter.h>

namespace voran::test {

bool WriteFixtureWorkbook(const QString& path, const QList<FixtureSheet>& sheets)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        return false;
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy hh:mm:ss");
    for (const FixtureSheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        if (!ws) {
            workbook_close(book);
            return false;
        }
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& v = sheet.rows[r][c];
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
    return workbook_close(book) == LXW_NO_ERROR;
}

namespace {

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
            const QVariant v = rows[r].value(f);
            const int offset = dbf->panFieldOffset[f];
            const int width = dbf->panFieldSize[f];
            if (v.isNull())
                continue;
            QByteArray bytes;
            switch (fields[f].type) {
            case 'C':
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
                bytes = littleEndian(qint32(t.date().toJulianDay())) + littleEndian(t.time().msecsSinceStartOfDay());
                break;
            }
            default:
                break;
            }
            put(record, offset, bytes.left(width));
        }
        ok = DBFWriteTuple(dbf, r, record.data());
    }
    DBFClose(dbf);
    return ok;
}

bool TruncateFile(const QString& path, qint64 bytes)
{
    QFile f(path);
    return f.resize(bytes);
}

}  // namespace voran::test
