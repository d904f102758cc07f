// Text files written by an export: only the written cell changes, the rest
// of the file stays byte for byte, and the file is written once.

#include "core/util/date_text.h"
#include "exchange/text_target_file.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Each test writes a small file into a folder, loads it into a TextTargetFile with its separator
// and compares the outcome with the complete expected content. Cells are set by setCommonValue,
// which looks up a row by tag and date, or by setDatedValue, which looks up a tag's row and a
// time's column. Edits gather in memory, where bytes() shows them, and reach the disk through
// save().
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = test::freshFolder(QStringLiteral("text_target")) + name;
    QFile f(path);
    // Opened without the Text flag, so that "\r\n" and "\n" reach the disk as given on every
    // platform.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of the helper.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seconds are fixed at zero, to agree with the ":00" that ends the date texts passed beside this
// value.
double at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateSerial(year, month, day) + TimeSerial(hour, minute, 0);
}

TEST(TextTargetFile, CommonLayoutChangesOnlyTheValueCell)
{
    const QByteArray before = "\"Datum\";\"Tag\";\"Val\";\"Note\"\r\n"
                              "01.03.2024 05:00:00;f:x.c;1.5;\"keep Me\"\r\n"
                              "01.03.2024 06:00:00;F:X.C;2;other\r\n";
    const QString path = writeFile(QStringLiteral("T.TXT"), before);
    TextTargetFile file;
    ASSERT_TRUE(file.load(path, QStringLiteral(";")));
    ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QStringLiteral("F:X.C"),
                                    at(2024, 3, 1, 5), QStringLiteral("01.03.2024 05:00:00"), QStringLiteral("7.25")));
    EXPECT_TRUE(file.changed());
    // Nothing is written before save.
    EXPECT_EQ(readFile(path), before);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readFile(path), QByteArray("\"Datum\";\"Tag\";\"Val\";\"Note\"\r\n"
                                         "01.03.2024 05:00:00;f:x.c;7.25;\"keep Me\"\r\n"
                                         "01.03.2024 06:00:00;F:X.C;2;other\r\n"));
}

TEST(TextTargetFile, CommonLayoutExportedTwiceHoldsOneLineWithTheSecondValue)
{
    const QString path = writeFile(QStringLiteral("T.CSV"), "\"DATUM\",\"TAG\",\"VAL\"\n");
    for (const char* value : {"1", "2"}) {
        // A new object in each pass knows the earlier row only from the disk. The first pass
        // appends it with 1, the second finds it by date and tag and replaces 1 by 2.
        TextTargetFile file;
        ASSERT_TRUE(file.load(path, QStringLiteral(",")));
        ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QStringLiteral("F:A.M"),
                                        at(2024, 3, 1, 5), QStringLiteral("01.03.2024 05:00:00"),
                                        QString::fromLatin1(value)));
        ASSERT_TRUE(file.save());
    }
    EXPECT_EQ(readFile(path), QByteArray("\"DATUM\",\"TAG\",\"VAL\"\n01.03.2024 05:00:00,F:A.M,2\n"));
}

// With no date column the tag alone selects the row, so the date is passed as 0 with an empty
// text. VAL stands before TAG here, which shows that columns are found by header name and not by
// position.
TEST(TextTargetFile, CommonLayoutWithoutDateColumnFindsTheTagInItsColumn)
{
    const QString path = writeFile(QStringLiteral("T.TXT"), "VAL;TAG\n1;A\n2;B");
    TextTargetFile file;
    ASSERT_TRUE(file.load(path, QStringLiteral(";")));
    ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QStringLiteral("b"), 0, QString(),
                                    QString()));
    ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QStringLiteral("C"), 0, QString(),
                                    QStringLiteral("3")));
    // The missing value is an empty field; the last line gets its line end.
    EXPECT_EQ(file.bytes(), QByteArray("VAL;TAG\n1;A\n;B\n3;C\n"));
    // A column name missing from the header makes the call return false.
    EXPECT_FALSE(file.setCommonValue(QStringLiteral("NOPE"), QStringLiteral("VAL"), QStringLiteral("A"), 0, QString(),
                                     QStringLiteral("1")));
}

TEST(TextTargetFile, DatedLayoutAddsARowAndAColumnAtTheRight)
{
    const QString path = writeFile(QStringLiteral("K20240301.TXT"), ";01:00:00;02:00:00;\r\nFI1;1;2;\r\n");
    TextTargetFile file;
    ASSERT_TRUE(file.load(path, QStringLiteral(";")));
    ASSERT_TRUE(file.setDatedValue(QStringLiteral("fi1"), QStringLiteral("02:00:00"), QStringLiteral("9")));
    // FI2 has no row yet, so one is appended, with an empty field for 02:00:00. The 03:00:00
    // column added next widens this row too, giving "FI2;4;;;" with the closing separator kept.
    ASSERT_TRUE(file.setDatedValue(QStringLiteral("FI2"), QStringLiteral("01:00:00"), QStringLiteral("4")));
    ASSERT_TRUE(file.setDatedValue(QStringLiteral("FI1"), QStringLiteral("03:00:00"), QStringLiteral("5")));
    EXPECT_EQ(file.bytes(), QByteArray(";01:00:00;02:00:00;03:00:00;\r\nFI1;1;9;5;\r\nFI2;4;;;\r\n"));
    // A header time "1:00:00" is the column 01:00:00.
    const QString short_ = writeFile(QStringLiteral("K20240302.TXT"), ";1:00:00;\nA;;\n");
    // Loading into the same object replaces the first file's content: bytes() then holds only the
    // second file, whose header keeps its spelling "1:00:00".
    ASSERT_TRUE(file.load(short_, QStringLiteral(";")));
    ASSERT_TRUE(file.setDatedValue(QStringLiteral("A"), QStringLiteral("01:00:00"), QStringLiteral("8")));
    EXPECT_EQ(file.bytes(), QByteArray(";1:00:00;\nA;8;\n"));
}

TEST(TextTargetFile, KeepsTheEncodingOfALegacyFile)
{
    // "Teplota" with a Windows-1252 letter in a tag and a comment.
    const QByteArray before = "DATUM;TAG;VAL;NOTE\n01.03.2024 05:00:00;T\xe9;1;\xfc\x62\x65r\n";
    const QString path = writeFile(QStringLiteral("L.TXT"), before);
    TextTargetFile file;
    ASSERT_TRUE(file.load(path, QStringLiteral(";")));
    // The tag is compared as text, so the single byte E9 in the file matches this letter and the
    // row's value goes from 1 to 2.
    ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QString::fromUtf8("T\u00e9"),
                                    at(2024, 3, 1, 5), QStringLiteral("01.03.2024 05:00:00"), QStringLiteral("2")));
    // This tag is new, and its row must take the file's encoding: the letter is written as the one
    // byte C4, not as a two-byte UTF-8 sequence.
    ASSERT_TRUE(file.setCommonValue(QStringLiteral("TAG"), QStringLiteral("VAL"), QString::fromUtf8("\u00c4"),
                                    at(2024, 3, 1, 5), QStringLiteral("01.03.2024 05:00:00"), QStringLiteral("3")));
    // Latin-1 maps every byte to one character, so this still compares byte for byte. The letters
    // after \xfc are escaped because b and e would otherwise be read as further hex digits.
    EXPECT_EQ(QString::fromLatin1(file.bytes()), QString::fromLatin1("DATUM;TAG;VAL;NOTE\n01.03.2024 05:00:00;T\xe9;2;\xfc\x62\x65r\n"
                                       "01.03.2024 05:00:00;\xc4;3;\n"));
}

TEST(TextTargetFile, AnUnchangedFileIsNotWritten)
{
    const QString path = writeFile(QStringLiteral("U.TXT"), "DATUM;TAG;VAL\n");
    TextTargetFile file;
    ASSERT_TRUE(file.load(path, QStringLiteral(";")));
    // Rewriting identical bytes would go unnoticed, so the file is removed after loading: if
    // save() wrote anything, it would exist again.
    QFile::remove(path);
    ASSERT_TRUE(file.save());
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace voran
