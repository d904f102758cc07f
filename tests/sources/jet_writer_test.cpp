// The tests' Access writer: the mdbtools programs read back exactly what it
// wrote, so that the fixtures of the Access tests are files Access tools read.

#include "sources/jet_writer.h"
#include "support/test_env.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace voran {
namespace {

using test::JetColumn;
using test::JetTable;
using test::JetType;

// The standard output of an mdbtools program; empty when it failed. Texts of
// Jet 3 files are read in `charset`.
QString runTool(const QString& tool, const QStringList& arguments, const QString& charset = QString())
{
    QProcess process;
    // setProcessEnvironment replaces the whole environment instead of adding to it, so the
    // variable goes into a copy of the system's.
    if (!charset.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MDB_JET3_CHARSET"), charset);
        process.setProcessEnvironment(env);
    }
    process.start(tool, arguments);
    // A tool that is missing, runs longer than a minute, crashes or exits non-zero gives an empty
    // text. The expected texts in these tests are all non-empty, so such a failure shows up as a
    // failed comparison.
    if (!process.waitForStarted() || !process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString exported(const QString& file, const QString& table, const QString& charset = QString())
{
    // The same pattern goes to the date and the date-time option, so that midnight is printed too:
    // the QDate in the third row of measurements() is expected as 1999-12-31 00:00:00.
    const QString format = QStringLiteral("%Y-%m-%d %H:%M:%S");
    return runTool(QStringLiteral("mdb-export"), {QStringLiteral("-D"), format, QStringLiteral("-T"), format, file, table},
                   charset);
}

JetTable measurements()
{
    JetTable t{QStringLiteral("MVALUES"),
               {{QStringLiteral("TAG"), JetType::Text, 20},
                {QStringLiteral("DAT"), JetType::DateTime},
                {QStringLiteral("VAL"), JetType::Double},
                {QStringLiteral("Q"), JetType::Short},
                {QStringLiteral("N"), JetType::Long}},
               {}};
    // The time is stored as a fraction of a day: 2024-03-01 04:45 becomes 45352 days plus 17100 /
    // 86400, about 45352.1979, and has to come back to the second.
    t.rows.append({QStringLiteral("FI101"), QDateTime(QDate(2024, 3, 1), QTime(4, 45)), 1.5, 1, 100000});
    // A null between values: bit 3 of the null mask stays clear (mask 0x17), while Q keeps its two
    // zero bytes among the fixed columns, so that N is still found at its offset.
    t.rows.append({QStringLiteral("Čerpadlo P-1"), QDateTime(QDate(2024, 3, 1), QTime(5, 0, 7)), -2.25, QVariant(), -7});
    // The smallest short and the largest long, the last values the range checks let through, and
    // quotes, which the export doubles.
    t.rows.append({QStringLiteral("TI \"200\""), QDate(1999, 12, 31), 1234.5678, -32768, 2147483647});
    t.rows.append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    return t;
}

TEST(JetWriter, MdbtoolsReadBackExactlyWhatItWrote)
{
    const QString file = test::freshFolder(QStringLiteral("jet_writer")) + QStringLiteral("plant.mdb");
    const JetTable units{QStringLiteral("Units"),
                         {{QStringLiteral("UKEY"), JetType::Long}, {QStringLiteral("UNIT"), JetType::Text, 10}},
                         {QVariantList{1, QStringLiteral("t/h")}, QVariantList{2, QStringLiteral("°C")}}};
    // Without rows the writer makes a definition page but no data page, and both page maps of the
    // table have no bit set.
    const JetTable empty{QStringLiteral("EMPTY"), {{QStringLiteral("A"), JetType::Long}}, {}};
    QString error;
    ASSERT_TRUE(test::WriteJetDatabase(file, {measurements(), units, empty}, &error)) << error.toStdString();

    EXPECT_EQ(runTool(QStringLiteral("mdb-ver"), {file}), QStringLiteral("JET4\n"));
    // The names come in the order of the catalog's rows, which is the order of the list passed in.
    // MSysObjects has a row there too but is marked as a system table, so it is not listed.
    EXPECT_EQ(runTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}),
              QStringLiteral("MVALUES\nUnits\nEMPTY\n"));
    EXPECT_EQ(exported(file, QStringLiteral("MVALUES")),
              QStringLiteral("TAG,DAT,VAL,Q,N\n"
                             "\"FI101\",\"2024-03-01 04:45:00\",1.5,1,100000\n"
                             "\"Čerpadlo P-1\",\"2024-03-01 05:00:07\",-2.25,,-7\n"
                             "\"TI \"\"200\"\"\",\"1999-12-31 00:00:00\",1234.5678,-32768,2147483647\n"
                             ",,,,\n"));
    EXPECT_EQ(exported(file, QStringLiteral("Units")), QStringLiteral("UKEY,UNIT\n1,\"t/h\"\n2,\"°C\"\n"));
    EXPECT_EQ(exported(file, QStringLiteral("EMPTY")), QStringLiteral("A\n"));
}

TEST(JetWriter, AJet3FileKeepsItsTextsInItsCodePage)
{
    const QString file = test::freshFolder(QStringLiteral("jet_writer_jet3")) + QStringLiteral("old.mdb");
    JetTable t = measurements();
    // Č exists in windows-1250 but not in windows-1252, the writer's default, so this text
    // survives only if the chosen code page is really used.
    t.rows[1][0] = QStringLiteral("Čerpadlo žluté");
    JetTable big{QStringLiteral("BIG"), {{QStringLiteral("K"), JetType::Long}}, {}};
    QString expected = QStringLiteral("K\n");
    // A Jet 3 row of one long takes 1 + 4 + 1 = 6 bytes plus a 2-byte offset. 254 of them fit in
    // the 2038 bytes behind a page's header, so 700 rows need three data pages.
    for (int k = 0; k < 700; ++k) {
        big.rows.append(QVariantList{k});
        expected += QString::number(k) + QLatin1Char('\n');
    }
    QString error;
    ASSERT_TRUE(test::WriteJetDatabase(file, {t, big}, &error, test::JetFormat::Jet3, "windows-1250"))
        << error.toStdString();
    EXPECT_EQ(runTool(QStringLiteral("mdb-ver"), {file}), QStringLiteral("JET3\n"));
    EXPECT_EQ(runTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file}), QStringLiteral("MVALUES\nBIG\n"));
    EXPECT_EQ(exported(file, QStringLiteral("MVALUES"), QStringLiteral("windows-1250")),
              QStringLiteral("TAG,DAT,VAL,Q,N\n"
                             "\"FI101\",\"2024-03-01 04:45:00\",1.5,1,100000\n"
                             "\"Čerpadlo žluté\",\"2024-03-01 05:00:07\",-2.25,,-7\n"
                             "\"TI \"\"200\"\"\",\"1999-12-31 00:00:00\",1234.5678,-32768,2147483647\n"
                             ",,,,\n"));
    EXPECT_EQ(exported(file, QStringLiteral("BIG")), expected);
    // Its rows stay below 256 bytes.
    const JetTable wide{QStringLiteral("WIDE"), {{QStringLiteral("T"), JetType::Text, 255}}, {QVariantList{QString(255, QLatin1Char('x'))}}};
    // The row would take 1 (column count) + 255 (text) + 3 (end, offset, variable count) + 1
    // (mask) = 260 bytes. It is refused while rows are encoded, before the file is opened.
    EXPECT_FALSE(test::WriteJetDatabase(file, {wide}, &error, test::JetFormat::Jet3));
}

TEST(JetWriter, ALargeTableSpreadsOverPagesAndKeepsItsOrder)
{
    const QString file = test::freshFolder(QStringLiteral("jet_writer_large")) + QStringLiteral("large.mdb");
    JetTable big{QStringLiteral("BIG"), {{QStringLiteral("TAG"), JetType::Text, 20}, {QStringLiteral("K"), JetType::Long}}, {}};
    QString expected = QStringLiteral("TAG,K\n");
    // Rows take 17 to 23 bytes plus a 2-byte offset, so the 3000 rows fill 18 pages of 4 KB. The
    // export follows the page map, and a wrong bit or page order would show as missing or
    // displaced lines.
    for (int k = 0; k < 3000; ++k) {
        big.rows.append({QStringLiteral("T%1").arg(k), k});
        expected += QStringLiteral("\"T%1\",%1\n").arg(k);
    }
    ASSERT_TRUE(test::WriteJetDatabase(file, {big}));
    EXPECT_EQ(exported(file, QStringLiteral("BIG")), expected);
}

TEST(JetWriter, ValuesThatDoNotFitTheirColumnsAreRefused)
{
    const QString file = test::freshFolder(QStringLiteral("jet_writer_refused")) + QStringLiteral("bad.mdb");
    struct Case {
        JetColumn column;
        QVariant value;
    };
    // One value just outside each check: four characters for three, 40000 above 32767, 2^40 above
    // the 32-bit range (passed as qint64 to arrive uncut), and a text that converts to no valid
    // date-time.
    const QList<Case> cases = {
        {{QStringLiteral("T"), JetType::Text, 3}, QStringLiteral("four")},
        {{QStringLiteral("S"), JetType::Short}, 40000},
        {{QStringLiteral("L"), JetType::Long}, qint64(1) << 40},
        {{QStringLiteral("D"), JetType::DateTime}, QStringLiteral("no date")},
    };
    for (const Case& c : cases) {
        // Declared anew for each case, so that the message of an earlier case cannot satisfy the
        // check below.
        QString error;
        EXPECT_FALSE(test::WriteJetDatabase(file, {JetTable{QStringLiteral("X"), {c.column}, QList<QVariantList>{QVariantList{c.value}}}}, &error))
            << c.column.name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
}  // namespace voran
