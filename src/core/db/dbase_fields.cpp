/*
 * Turns raw dBASE field bytes into values: dates and date-times into "yyyy-MM-dd HH:mm:ss" text,
 * character fields into Unicode strings. DbaseCodePageName translates a code-page text into a
 * codec name, which is the form DecodeDbaseText takes. An empty or unusable name is no error but
 * leads to DecodeFileText, and a date that cannot be read becomes a null QVariant. Apart from a
 * table and patterns built once, no state is kept between calls.
 */
#include "core/db/dbase_fields.h"

#include "core/platform/text_codec.h"

#include <QDate>
#include <QTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace voran {

namespace {

// The bytes are joined as unsigned values, so a byte above 127 is not sign-extended into the
// higher ones: 01 00 00 00 gives 1 and FF FF FF FF gives -1. Four bytes are read unchecked, so the
// caller must test the length.
qint32 littleEndian32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return qint32(quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24));
}

QString staged(const QDate& date, const QTime& time)
{
    // Formatted from its parts: a date-time of the local zone would cost a
    // zone look-up per value and shift the hours that a change to summer
    // time leaves out.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

// Language driver bytes of dBASE and FoxPro headers and the code pages they
// stand for (dBASE and Visual FoxPro documentation).
const QHash<int, QString>& languageDrivers()
{
    static const QHash<int, QString> drivers{
        {0x01, QStringLiteral("IBM437")},       {0x02, QStringLiteral("IBM850")},
        {0x03, QStringLiteral("windows-1252")}, {0x04, QStringLiteral("macintosh")},
        {0x08, QStringLiteral("IBM865")},       {0x09, QStringLiteral("IBM437")},
        {0x0A, QStringLiteral("IBM850")},       {0x0B, QStringLiteral("IBM437")},
        {0x0D, QStringLiteral("IBM437")},       {0x0E, QStringLiteral("IBM850")},
        {0x0F, QStringLiteral("IBM437")},       {0x10, QStringLiteral("IBM850")},
        {0x11, QStringLiteral("IBM437")},       {0x12, QStringLiteral("IBM850")},
        {0x13, QStringLiteral("Shift_JIS")},    {0x14, QStringLiteral("IBM850")},
        {0x15, QStringLiteral("IBM437")},       {0x16, QStringLiteral("IBM850")},
        {0x17, QStringLiteral("IBM865")},       {0x18, QStringLiteral("IBM437")},
        {0x19, QStringLiteral("IBM437")},       {0x1A, QStringLiteral("IBM850")},
        {0x1B, QStringLiteral("IBM437")},       {0x1C, QStringLiteral("IBM863")},
        {0x1D, QStringLiteral("IBM850")},       {0x1F, QStringLiteral("IBM852")},
        {0x22, QStringLiteral("IBM852")},       {0x23, QStringLiteral("IBM852")},
        {0x24, QStringLiteral("IBM860")},       {0x25, QStringLiteral("IBM850")},
        {0x26, QStringLiteral("IBM866")},       {0x37, QStringLiteral("IBM850")},
        {0x40, QStringLiteral("IBM852")},       {0x4D, QStringLiteral("GBK")},
        {0x4E, QStringLiteral("EUC-KR")},       {0x4F, QStringLiteral("Big5")},
        {0x50, QStringLiteral("TIS-620")},      {0x58, QStringLiteral("windows-1252")},
        {0x59, QStringLiteral("windows-1252")}, {0x64, QStringLiteral("IBM852")},
        {0x65, QStringLiteral("IBM866")},       {0x66, QStringLiteral("IBM865")},
        {0x67, QStringLiteral("IBM861")},       {0x6A, QStringLiteral("IBM737")},
        {0x6B, QStringLiteral("IBM857")},       {0x78, QStringLiteral("Big5")},
        {0x79, QStringLiteral("EUC-KR")},       {0x7A, QStringLiteral("GBK")},
        {0x7B, QStringLiteral("Shift_JIS")},    {0x7C, QStringLiteral("TIS-620")},
        {0x7D, QStringLiteral("windows-1255")}, {0x7E, QStringLiteral("windows-1256")},
        {0x86, QStringLiteral("IBM737")},       {0x87, QStringLiteral("IBM852")},
        {0x88, QStringLiteral("IBM857")},       {0xC8, QStringLiteral("windows-1250")},
        {0xC9, QStringLiteral("windows-1251")}, {0xCA, QStringLiteral("windows-1254")},
        {0xCB, QStringLiteral("windows-1253")}, {0xCC, QStringLiteral("windows-1257")},
    };
    return drivers;
}

// The codec name of a code-page file's text ("1250", "ANSI 1250", "CP852",
// "UTF-8", "8859_2").
QString codePageFileName(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("UTF-8") || t == QLatin1String("UTF8"))
        return QStringLiteral("UTF-8");
    // Tested before the plain digits, which would misread a name without a separator: "88592" is
    // ISO-8859-2 here, but its last four digits would give 8592 and no codec.
    static const QRegularExpression iso(QStringLiteral("8859[-_ ]?(\\d{1,2})$"));
    const QRegularExpressionMatch isoMatch = iso.match(t);
    if (isoMatch.hasMatch())
        return QStringLiteral("ISO-8859-") + isoMatch.captured(1);
    // The number at the end decides and any prefix is ignored: "ANSI 1250" gives windows-1250 and
    // "CP852" gives IBM852.
    static const QRegularExpression digits(QStringLiteral("(\\d{3,4})$"));
    const QRegularExpressionMatch m = digits.match(t);
    if (!m.hasMatch())
        return QString();
    const int number = m.captured(1).toInt();
    if (number >= 1250 && number <= 1258)
        return QStringLiteral("windows-%1").arg(number);
    if (number == 874)
        return QStringLiteral("windows-874");
    // The range also lets through numbers that no codec exists for. That shows later, when
    // DecodeDbaseText finds the decoder invalid and falls back.
    if (number >= 437 && number <= 869)
        return QStringLiteral("IBM%1").arg(number);
    return QString();
}

}  // namespace

// Type 'T' is eight binary bytes, a Julian day and the milliseconds of that day: day 2451545 with
// 43200000 ms gives "2000-01-01 12:00:00". Any other type is read as eight digits of text, with
// the time set to midnight.
QVariant DbaseDateTimeValue(const QByteArray& raw, char type)
{
    if (type == 'T') {
        // The length test covers the two four-byte reads below; a field of nothing but spaces
        // counts as empty.
        if (raw.size() < 8 || raw.count(' ') == raw.size())
            return QVariant();
        const qint32 day = littleEndian32(raw.constData());
        const qint32 ms = littleEndian32(raw.constData() + 4);
        if (day <= 0 || ms < 0 || ms >= 86400000)
            return QVariant();
        const QDate date = QDate::fromJulianDay(day);
        // Rounded to the second: writers store a second as 999 or 1001 ms now and then.
        const int seconds = (ms + 500) / 1000;
        if (!date.isValid())
            return QVariant();
        // Rounding can reach a full day, which QTime cannot hold: 86399600 ms becomes 86400
        // seconds and is stored as midnight of the next day.
        return seconds >= 86400 ? staged(date.addDays(1), QTime(0, 0)) : staged(date, QTime(0, 0).addSecs(seconds));
    }
    const QString text = QString::fromLatin1(raw).trimmed();
    if (text.size() != 8 || text == QLatin1String("00000000"))
        return QVariant();
    // A date outside the calendar is refused here: "20240229" passes, while "20230229" gives a
    // null value.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? QVariant(staged(date, QTime(0, 0))) : QVariant();
}

QString DbaseCodePageName(const QString& codePageText)
{
    const QString t = codePageText.trimmed();
    // The number after "LDID/" is decimal, while the driver table is written in hex: "LDID/38"
    // finds 0x26 and gives IBM866. Text that is no number reads as 0, which has no entry, so the
    // name is empty.
    if (t.startsWith(QLatin1String("LDID/"), Qt::CaseInsensitive))
        return languageDrivers().value(t.mid(5).toInt());
    return codePageFileName(t);
}

QString DecodeDbaseText(const QByteArray& bytes, const QString& codePage)
{
    if (!codePage.isEmpty()) {
        QStringDecoder decoder(codePage.toLatin1().constData());
        if (decoder.isValid()) {
            // The decoding takes place when the result is converted to QString, so this line must
            // come before hasError; asked earlier, it could not yet know of bad bytes.
            const QString text = decoder(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return DecodeFileText(bytes);
}

}  // namespace voran
