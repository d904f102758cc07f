// Access files read inside the program: values keep their kind, texts of the
// older format are read in the legacy code page, damaged files fail.

#include "core/db/access_reader.h"
#include "core/platform/text_codec.h"
#include "sources/jet_writer.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::JetTable;
using test::JetType;

// The first row has a value of each column type and the second is empty but for the date
// 1899-12-30, the zero day of Access dates, which must not be mistaken for an empty cell. The
// letter "Č" exists in windows-1250 but not in windows-1252, so a text read in the wrong code page
// shows.
JetTable values()
{
    return JetTable{QStringLiteral("Values"),
                    {{QStringLiteral("TAG"), JetType::Text, 20},
                     {QStringLiteral("DAT"), JetType::DateTime},
                     {QStringLiteral("VAL"), JetType::Double},
                     {QStringLiteral("Q"), JetType::Short},
                     {QStringLiteral("N"), JetType::Long}},
                    {QVariantList{QStringLiteral("Čerpadlo"), QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59)), -2.5, -3, 70000},
                     QVariantList{QVariant(), QDate(1899, 12, 30), QVariant(), QVariant(), QVariant()}}};
}

// The cells of a read table as "kind:value" texts.
QStringList cells(const AccessTable& table)
{
    QStringList out;
    for (const QVariantList& row : table.rows)
        for (const QVariant& v : row)
            out << (v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString());
    return out;
}

TEST(AccessReader, ValuesKeepTheirKindInBothFormats)
{
    const QString folder = test::freshFolder(QStringLiteral("access_reader"));
    // The legacy code page is a setting of the whole program, so it is kept here and put back at
    // the end for the tests that follow.
    const QString saved = LegacyCodePage();
    ASSERT_TRUE(SetLegacyCodePage(QStringLiteral("windows-1250")));
    // Both formats must give the same cells, although only the older one stores its texts in the
    // code page.
    for (const test::JetFormat format : {test::JetFormat::Jet4, test::JetFormat::Jet3}) {
        const QString path = folder + (format == test::JetFormat::Jet3 ? QStringLiteral("old.mdb") : QStringLiteral("new.mdb"));
        ASSERT_TRUE(test::WriteJetDatabase(path, {values()}, nullptr, format, "windows-1250"));
        AccessFile file;
        QString error;
        ASSERT_TRUE(file.open(path, error)) << error.toStdString();
        EXPECT_EQ(file.tables(), QStringList{QStringLiteral("Values")});
        AccessTable table;
        // The table was written as "Values", so this also shows that its name is found in another
        // letter case.
        ASSERT_TRUE(file.read(QStringLiteral("VALUES"), table, error)) << error.toStdString();
        EXPECT_EQ(table.columns, QStringList({"TAG", "DAT", "VAL", "Q", "N"}));
        // Short and Long columns both arrive as 64-bit integers. The closing Z means the date is
        // marked as UTC while the clock time stays as written, so no time zone shifts it.
        EXPECT_EQ(cells(table), QStringList({"QString:Čerpadlo", "QDateTime:2024-03-01T23:59:59.000Z", "double:-2.5",
                                             "qlonglong:-3", "qlonglong:70000", "null",
                                             "QDateTime:1899-12-30T00:00:00.000Z", "null", "null", "null"}))
            << path.toStdString();
        EXPECT_FALSE(file.read(QStringLiteral("Other"), table, error));
        EXPECT_TRUE(error.contains(QStringLiteral("Other"))) << error.toStdString();
    }
    SetLegacyCodePage(saved);
}

TEST(AccessReader, FilesThatAreNoneOrDamagedDoNotOpen)
{
    const QString folder = test::freshFolder(QStringLiteral("access_reader_bad"));
    ASSERT_TRUE(test::WriteJetDatabase(folder + QStringLiteral("good.mdb"), {values()}));
    const QByteArray good = test::readFile(folder + QStringLiteral("good.mdb"));
    // Returns the full path so that it can be called inside the table of cases. The file is closed
    // when f goes out of scope, so its bytes are on disk before the reader opens it.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return folder + name;
    };
    // Overwrites the third block of 4096 bytes, 8192 to 12287, and leaves the blocks before it
    // whole, so the file is still taken for an Access database and fails at its catalog.
    QByteArray noCatalog = good;
    for (qsizetype k = 2 * 4096; k < 3 * 4096; ++k)
        noCatalog[k] = char(k * 7);
    // The cut file keeps its first 4096 bytes and 904 of the next block, so it begins like a
    // database but ends inside a page.
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {folder + QStringLiteral("missing.mdb"), "does not exist"},
        {write(QStringLiteral("text.mdb"), QByteArray(10000, 'x')), "no Access database"},
        {write(QStringLiteral("short.mdb"), good.left(5000)), "damaged"},
        {write(QStringLiteral("catalog.mdb"), noCatalog), "catalog"},
    };
    for (const auto& c : cases) {
        AccessFile file;
        QString error;
        EXPECT_FALSE(file.open(c.path, error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_FALSE(file.isOpen());
    }
    // A damaged data page reads as what can be read, without a crash.
    QByteArray noData = good;
    // The first four blocks stay whole, so the file must still open.
    for (qsizetype k = 4 * 4096; k < noData.size(); ++k)
        noData[k] = char(k * 13);
    AccessFile file;
    QString error;
    ASSERT_TRUE(file.open(write(QStringLiteral("data.mdb"), noData), error)) << error.toStdString();
    AccessTable table;
    // The result is not checked, because either answer is acceptable here; the test passes by
    // coming back from this call.
    file.read(QStringLiteral("Values"), table, error);
}

}  // namespace
}  // namespace voran
