// The names, dates, lists and copies of report templates and books.

#include "core/messages/language_texts.h"
#include "reports/books/book_files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace voran {
namespace {

// Checks how names of report templates and books are split and built, how a folder of them is
// listed and compared with an earlier snapshot, and how a template is copied for work. Most of it
// depends on file names alone, so touch() makes empty files, and just the copy test writes
// content. The tests that need files each start from a fresh folder, because they compare complete
// lists and file counts.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(BookFiles, BookNamesCarryTheirClosingDay)
{
    struct Case {
        const char* file;
        const char* base;
        QDate date;
    };
    for (const Case& c : {Case {"DAILY991231.xlsx", "DAILY", QDate(1999, 12, 31)},
                          Case {"DAILY240229.xlsx", "DAILY", QDate(2024, 2, 29)},
                          Case {"DAILY240230.xlsx", "DAILY", QDate()},  // no such day: cut, no date
                          Case {"DAILY230229.xlsx", "DAILY", QDate()},  // no leap year
                          Case {"DAILY24.xlsx", "DAILY24", QDate()},
                          Case {"240105.xlsx", "240105", QDate()},      // six characters are no tail
                          Case {"/books/Mill910101.xlsx", "Mill", QDate(1991, 1, 1)},
                          Case {"Mill900101.xlsx", "Mill", QDate(2090, 1, 1)}}) {
        // Six digits after a base name are cut off even when they form no real day, so DAILY240230
        // gives DAILY with a null date. Two-digit years turn over between 90 and 91: 910101 is in
        // 1991, 900101 in 2090.
        const BookDateCode code = SplitBookDateCode(QString::fromLatin1(c.file));
        EXPECT_EQ(code.base, QString::fromLatin1(c.base)) << c.file;
        EXPECT_EQ(code.date, c.date) << c.file;
    }
    EXPECT_EQ(DateFromDateCode(QStringLiteral("20240229")), QDate(2024, 2, 29));
    EXPECT_FALSE(DateFromDateCode(QStringLiteral("20230229")).isValid());
    const QDate closing(2024, 1, 5);
    // A leading "~" and the blanks after it do not reach the book name. The flag decides whether
    // the closing day is appended as yyMMdd.
    EXPECT_EQ(BookNameOfTemplate(QStringLiteral("~STOCK"), true, closing), QStringLiteral("STOCK240105"));
    EXPECT_EQ(BookNameOfTemplate(QStringLiteral("~  stock"), false, closing), QStringLiteral("stock"));
    EXPECT_EQ(BookNameOfTemplate(QStringLiteral("daily"), true, closing), QStringLiteral("daily240105"));
}

TEST(BookFiles, ListsOfTemplatesAndBookDates)
{
    const QString folder = test::freshFolder(QStringLiteral("book_files_lists"));
    for (const char* name : {"daily.xltx", "~OLD.xltx", "Month.xltx", "notes.txt", "DAILY240102.xlsx", "DAILY991231.xlsx",
                             "daily240101.xlsx", "DAILYX240101.xlsx", "DAILY.xlsx", "DAILY240230.xlsx", "DAILYABCDEF.xlsx"})
        touch(folder + QString::fromLatin1(name));
    // The order ignores letter case, so "daily" comes before "Month", and "~" sorts after the
    // letters. The batch list below leaves out the "~" template.
    EXPECT_EQ(ListTemplates(folder), QStringList({QStringLiteral("daily"), QStringLiteral("Month"), QStringLiteral("~OLD")}));
    EXPECT_EQ(ListBatchTemplates(folder), QStringList({QStringLiteral("daily"), QStringLiteral("Month")}));
    // The base is matched without regard to case but as a whole, so daily240101 counts and
    // DAILYX240101 does not. The order is by day: as texts, 01.01.2024 would come before
    // 31.12.1999.
    EXPECT_EQ(ListBookDates(folder, QStringLiteral("DAILY")),
              QStringList({QStringLiteral("31.12.1999"), QStringLiteral("01.01.2024"), QStringLiteral("02.01.2024")}));
    EXPECT_TRUE(ListTemplates(folder + QStringLiteral("missing/")).isEmpty());

    QStringList dates = {QStringLiteral("02.01.2024"), QStringLiteral("START"), QStringLiteral("31.12.1999")};
    // A text that is no date goes ahead of the dates.
    SortDateTexts(dates);
    EXPECT_EQ(dates, QStringList({QStringLiteral("START"), QStringLiteral("31.12.1999"), QStringLiteral("02.01.2024")}));

    const QStringList before = SnapshotFiles(folder, kTemplateExtension);
    EXPECT_EQ(before.size(), 3);
    EXPECT_TRUE(before.first().contains(QRegularExpression(QStringLiteral(" \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))));
    QStringList changed = before;
    // An entry is the file name, a blank and the time stamp. Replacing the stamp of the third
    // entry makes that template the changed one, reported without its extension.
    changed[2] = changed[2].section(u' ', 0, 0) + QStringLiteral(" 01.01.2000 00:00:00");
    EXPECT_EQ(FindChangedTemplates(before, changed), QStringList({changed[2].section(u'.', 0, 0)}));
    // Against an empty earlier snapshot all three templates count as changed.
    EXPECT_EQ(FindChangedTemplates({}, before).size(), 3);
}

TEST(BookFiles, WorkingCopiesNeverTakeAnExistingName)
{
    const QString folder = test::freshFolder(QStringLiteral("book_files_copies"));
    const QString source = folder + QStringLiteral("Stock.xltx");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("template bytes");
    f.close();
    QStringList copies;
    // Copies made in quick succession must still get different names.
    for (int i = 0; i < 5; ++i) {
        const QString copy = MakeWorkingCopy(source, folder);
        ASSERT_FALSE(copy.isEmpty());
        // The copy of an .xltx template is an .xlsx file, named by six digits and "~~".
        EXPECT_TRUE(QFileInfo(copy).fileName().contains(QRegularExpression(QStringLiteral("^\\d{6}~~\\.xlsx$"))));
        EXPECT_EQ(test::readFile(copy), QByteArray("template bytes"));
        EXPECT_FALSE(copies.contains(copy));
        copies << copy;
    }
    QString message;
    EXPECT_TRUE(MakeWorkingCopy(folder + QStringLiteral("Missing.xltx"), folder, &message).isEmpty());
    EXPECT_EQ(message, GetText(1955) + QLatin1Char('\n') + folder + QStringLiteral("Missing.xltx"));
    // The template and its five copies. The failed call must not add a file, not even a hidden
    // one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);  // nothing left behind
}

}  // namespace
}  // namespace voran
