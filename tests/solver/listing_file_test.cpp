#include "solver/listing/listing_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace voran {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

ino_t InodeOf(const QString& path)
{
    struct stat at {};
    return ::stat(QFile::encodeName(path).constData(), &at) == 0 ? at.st_ino : 0;
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A rewritten report holds exactly what create() would have written, whether
// the file before was longer, shorter or missing, and stays the same file,
// so that a log kept open on it for appending goes on writing into it.
TEST(ListingFileRewrite, HoldsWhatCreateWritesAndStaysTheSameFile)
{
    QTemporaryDir dir;
    const QString created = dir.filePath(QStringLiteral("CREATED.GER"));
    const QString rewritten = dir.filePath(QStringLiteral("REWRITTEN.GER"));
    const QByteArray befores[] {QByteArray(), QByteArray("x"), QByteArray(500, 'y')};
    for (const QByteArray& before : befores) {
        SCOPED_TRACE(before.size());
        QFile::remove(rewritten);
        if (!before.isEmpty())
            WriteText(rewritten, before);
        const ino_t inode = InodeOf(rewritten);
        for (const QString& path : {created, rewritten}) {
            ListingFile file = path == created ? ListingFile::create(path) : ListingFile::rewrite(path);
            ASSERT_TRUE(file.isOpen());
            file.line(QStringLiteral(" Title"));
            file.underlined(QStringLiteral(" Gross errors"), QStringLiteral("="));
            file.empty();
            EXPECT_TRUE(file.close());
        }
        EXPECT_EQ(ReadAll(rewritten), ReadAll(created));
        EXPECT_EQ(ReadAll(rewritten), QByteArray(" Title\r\n Gross errors\r\n ============\r\n\r\n"));
        if (!before.isEmpty())
            EXPECT_EQ(InodeOf(rewritten), inode);
    }
}

// Every line goes through the one buffer of the listing: a short line after a
// long one, text beyond ASCII (in UTF-8) and a lone surrogate (as the text's
// own UTF-8 writes it) come out as each text's bytes followed by CR LF.
TEST(ListingFileLines, EachLineIsItsTextInUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RESULTS.TXT"));
    const QString texts[] {QString(300, QLatin1Char('x')), QStringLiteral("ab"), QString(),
                           QStringLiteral(" Pr\u00fctok \u00b0C \u2192 m\u00b3/h"), QStringLiteral("S1"),
                           QString(QChar(0xD800)) + QStringLiteral("z"), QStringLiteral(" End")};
    ListingFile file = ListingFile::create(path);
    ASSERT_TRUE(file.isOpen());
    QByteArray expected;
    for (const QString& text : texts) {
        file.line(text);
        expected += text.toUtf8() + "\r\n";
    }
    EXPECT_TRUE(file.close());
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_TRUE(ReadAll(path).contains("Pr\xc3\xbctok \xc2\xb0""C \xe2\x86\x92 m\xc2\xb3/h\r\nS1\r\n"));
}

}  // namespace
}  // namespace voran
