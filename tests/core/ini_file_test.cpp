#include "core/config/ini_file.h"
#include "core/messages/error_report.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(IniReadingRules, ValueIsCutCleanedAndTrimmed)
{
    const QString long150(150, u'x');
    const struct {
        QString raw;
        QString expected;
    } cases[] = {
        {QStringLiteral("12 ; comment"), QStringLiteral("12")},
        {QStringLiteral("  plain  "), QStringLiteral("plain")},
        {QStringLiteral("a\tb\x01" "c"), QStringLiteral("abc")},
        {QStringLiteral(" \x02 x ; y ; z"), QStringLiteral("x")},
        {QStringLiteral(";all comment"), QString()},
        {long150, QString(99, u'x')},
        {QString(98, u'y') + QStringLiteral(" ;tail"), QString(98, u'y')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanIniValue(c.raw), c.expected) << c.raw.toStdString();
}

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const QString dir = test::freshFolder(QStringLiteral("ini-read"));
    const QString path = writeFile(dir + QStringLiteral("A.CFG"),
                                   "[Solver]\r\nitermax = 12 ; twelve\r\n[OTHER]\r\nITERMAX=3\r\n");
    QString v;
    EXPECT_TRUE(ReadIniValue(path, QStringLiteral("SOLVER"), QStringLiteral("ITERMAX"), v));
    EXPECT_EQ(v, QStringLiteral("12"));
    EXPECT_TRUE(ReadIniValue(path, QStringLiteral("SOLVER"), QStringLiteral("MISSING"), v));
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(ReadIniValue(dir + QStringLiteral("NONE.CFG"), QStringLiteral("SOLVER"), QStringLiteral("X"), v));
    EXPECT_TRUE(v.isEmpty());
}

// Inside a run each settings file is read once; a file that changed since
// (written by the program, rewritten or removed by another) reads as it is now.
TEST(IniFile, ARunReadsAFileOnceAndAChangedFileAnew)
{
    const QString dir = test::freshFolder(QStringLiteral("ini-once"));
    const QString path = writeFile(dir + QStringLiteral("A.CFG"), "[S]\r\nK=1\r\n");
    const SettingsReadOnce run;
    QString v;
    ASSERT_TRUE(ReadIniValue(path, QStringLiteral("S"), QStringLiteral("K"), v));
    EXPECT_EQ(v, QStringLiteral("1"));
    ASSERT_TRUE(WriteIniValue(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    ASSERT_TRUE(ReadIniValue(path, QStringLiteral("S"), QStringLiteral("K"), v));
    EXPECT_EQ(v, QStringLiteral("2"));
    writeFile(path, "[S]\r\nK=three\r\n");
    ASSERT_TRUE(ReadIniValue(path, QStringLiteral("S"), QStringLiteral("K"), v));
    EXPECT_EQ(v, QStringLiteral("three"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(ReadIniValue(path, QStringLiteral("S"), QStringLiteral("K"), v));
    EXPECT_TRUE(v.isEmpty());
}

TEST(IniFile, WritingOneKeyKeepsEverythingElse)
{
    const QString dir = test::freshFolder(QStringLiteral("ini-write"));
    const QString path = writeFile(dir + QStringLiteral("B.CFG"),
                                   "; my notes\r\n[MERIDO]\r\nLANGUAGE= 1\r\nCUSTOM=keep me\r\n\r\n[HISTORY]\r\nTYP=x\r\n");
    ASSERT_TRUE(WriteIniValue(path, QStringLiteral("merido"), QStringLiteral("LANGUAGE"), QStringLiteral(" 2")));
    ASSERT_TRUE(WriteIniValue(path, QStringLiteral("MERIDO"), QStringLiteral("DEBUG"), QStringLiteral(" 0")));
    ASSERT_TRUE(WriteIniValue(path, QStringLiteral("SIZES"), QStringLiteral("FCOM"), QStringLiteral(" 5")));
    EXPECT_EQ(test::readFile(path),
              QByteArray("; my notes\r\n[MERIDO]\r\nLANGUAGE= 2\r\nCUSTOM=keep me\r\nDEBUG= 0\r\n\r\n[HISTORY]\r\nTYP=x\r\n"
                         "[SIZES]\r\nFCOM= 5\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1);
}

TEST(IniFile, NewFileUsesCrLfAndUnixFileKeepsItsLineEnds)
{
    const QString dir = test::freshFolder(QStringLiteral("ini-ends"));
    ASSERT_TRUE(WriteIniValue(dir + QStringLiteral("N.CFG"), QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_EQ(test::readFile(dir + QStringLiteral("N.CFG")), QByteArray("[A]\r\nK=v\r\n"));
    const QString unix = writeFile(dir + QStringLiteral("U.CFG"), "[A]\nK=v\n");
    ASSERT_TRUE(WriteIniValue(unix, QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("w")));
    EXPECT_EQ(test::readFile(unix), QByteArray("[A]\nK=v\nL=w\n"));
}

TEST(IniFile, LegacyCodePageIsRead)
{
    const QString dir = test::freshFolder(QStringLiteral("ini-legacy"));
    const QString path = writeFile(dir + QStringLiteral("L.CFG"), "[A]\r\nNAME=Caf\xe9\r\n");
    QString v;
    ASSERT_TRUE(ReadIniValue(path, QStringLiteral("A"), QStringLiteral("NAME"), v));
    EXPECT_EQ(v, QStringLiteral("Caf\u00e9"));
}

TEST(ProfileString, EmptyAllowedDecidesTheResultOfAnEmptyValue)
{
    const QString dir = test::freshFolder(QStringLiteral("profile"));
    const QString path = writeFile(dir + QStringLiteral("P.CFG"), "[A]\r\nEMPTY= \r\nFULL=x\r\n");
    QString v;
    EXPECT_TRUE(GetProfileString(path, QStringLiteral("A"), QStringLiteral("FULL"), v, false));
    EXPECT_FALSE(GetProfileString(path, QStringLiteral("A"), QStringLiteral("EMPTY"), v, false));
    EXPECT_TRUE(GetProfileString(path, QStringLiteral("A"), QStringLiteral("EMPTY"), v, true));
    EXPECT_TRUE(GetProfileString(path, QStringLiteral("A"), QStringLiteral("MISSING"), v, true));
}

TEST(ProfileString, AFailedWriteIsReportedAndChangesNothing)
{
    const QString dir = test::freshFolder(QStringLiteral("profile-fail"));
    // A "folder" that is a plain file cannot hold a file, whoever runs the test.
    const QString blocker = writeFile(dir + QStringLiteral("FILE"), "x");
    auto& rec = test::recorder();
    rec.clear();
    EXPECT_FALSE(SetProfileString(blocker + QStringLiteral("/VORAN.CFG"), QStringLiteral("SOLVER"),
                                  QStringLiteral("ITERMAX"), QStringLiteral(" 10")));
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(gLastErrorTitle, QStringLiteral("SetProfileString:"));
    EXPECT_EQ(rec.shown[0].title, QStringLiteral("SetProfileString:"));
    EXPECT_TRUE(rec.shown[0].text.contains(QStringLiteral("[SOLVER]")));
    EXPECT_TRUE(rec.shown[0].text.contains(QStringLiteral("'ITERMAX'")));
    EXPECT_GE(rec.beeps, 1);
    EXPECT_EQ(test::readFile(blocker), QByteArray("x"));
}

}  // namespace
}  // namespace voran
