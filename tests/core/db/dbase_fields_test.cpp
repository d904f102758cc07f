// Date and date-time fields of dBASE files read from their raw bytes, and the
// code page a file's header or code-page file names.

#include "core/db/dbase_fields.h"

#include <QDate>

#include <gtest/gtest.h>

namespace voran {
namespace {

QByteArray dateTimeBytes(qint32 day, qint32 ms)
{
    QByteArray b;
    for (qint32 n : {day, ms})
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(n) >> (8 * i)) & 0xFF));
    return b;
}

TEST(DbaseFields, DatesAndDateTimesFromRawBytes)
{
    const qint32 day = qint32(QDate(2024, 3, 7).toJulianDay());
    const struct {
        const char* name;
        QByteArray raw;
        char type;
        QVariant expected;
    } cases[] = {
        {"date", "20240307", 'D', QStringLiteral("2024-03-07 00:00:00")},
        {"blank date", "        ", 'D', QVariant()},
        {"zero date", "00000000", 'D', QVariant()},
        {"no date", "20241340", 'D', QVariant()},
        {"date-time", dateTimeBytes(day, (14 * 3600 + 5 * 60 + 9) * 1000), 'T', QStringLiteral("2024-03-07 14:05:09")},
        {"a second stored as 999 ms", dateTimeBytes(day, 3600 * 1000 - 1), 'T', QStringLiteral("2024-03-07 01:00:00")},
        {"the last instant of a day", dateTimeBytes(day, 86400 * 1000 - 1), 'T', QStringLiteral("2024-03-08 00:00:00")},
        {"midnight", dateTimeBytes(day, 0), 'T', QStringLiteral("2024-03-07 00:00:00")},
        {"zeroed date-time", dateTimeBytes(0, 0), 'T', QVariant()},
        {"blank date-time", QByteArray(8, ' '), 'T', QVariant()},
        {"milliseconds beyond the day", dateTimeBytes(day, 86400 * 1000), 'T', QVariant()},
        {"short date-time", QByteArray(4, '\1'), 'T', QVariant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbaseDateTimeValue(c.raw, c.type), c.expected) << c.name;
}

TEST(DbaseFields, CodePagesOfHeadersAndCodePageFiles)
{
    const struct {
        const char* text;
        const char* codec;
    } cases[] = {
        {"LDID/200", "windows-1250"}, {"LDID/100", "IBM852"},  {"LDID/3", "windows-1252"}, {"LDID/87", ""},
        {"LDID/0", ""},               {"1250", "windows-1250"}, {"ANSI 1251", "windows-1251"}, {"CP852", "IBM852"},
        {"UTF-8", "UTF-8"},           {"utf8", "UTF-8"},         {"8859_2", "ISO-8859-2"},     {"", ""},
        {"something", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbaseCodePageName(QString::fromLatin1(c.text)), QString::fromLatin1(c.codec)) << c.text;
}

TEST(DbaseFields, TextsDecodeInTheirCodePage)
{
    // "Čerpadlo" in windows-1250 and in IBM852.
    EXPECT_EQ(DecodeDbaseText(QByteArray("\xC8" "erpadlo"), QStringLiteral("windows-1250")), QStringLiteral("Čerpadlo"));
    EXPECT_EQ(DecodeDbaseText(QByteArray("\xAC" "erpadlo"), QStringLiteral("IBM852")), QStringLiteral("Čerpadlo"));
    // Without a code page: UTF-8 when valid.
    EXPECT_EQ(DecodeDbaseText(QStringLiteral("Čerpadlo").toUtf8(), QString()), QStringLiteral("Čerpadlo"));
}

}  // namespace
}  // namespace voran
