/*
 * Has an installed spreadsheet program calculate copies of the books in a temporary folder, then
 * takes the formula results from the copies into the books themselves. Failures go to the report
 * log, book by book, and the temporary folder disappears when the call ends.
 */
#include "reports/run/book_recalculation.h"

#include "core/messages/messages.h"
#include "core/xlsx/xlsx.h"
#include "reports/report_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace voran {

namespace {

constexpr int kTextNotCalculated = 9661;

// The book keeps its own package: its formulas get the results of the book
// the spreadsheet program stored, which may differ in sheet names, styles and
// formula texts.
bool takeResults(const QString& book, const QString& calculated)
{
    XlsxBook own;
    XlsxBook results;
    if (!QFileInfo(calculated).isFile() || !results.Open(calculated) || !own.Open(book))
        return false;
    // The book is saved even when some results could not be taken; the return value still reports
    // that as a failure.
    const bool all = own.TakeFormulaResults(results);
    return own.Save() && all;
}

}  // namespace

bool RecalculateBooks(const QStringList& books)
{
    if (books.isEmpty())
        return true;
    const QString program = SpreadsheetProgram();
    QTemporaryDir work;
    if (program.isEmpty() || !work.isValid()) {
        AddReportLogLines({GetText(9642), QString()});
        return false;
    }
    const QString out = work.filePath(QStringLiteral("out"));
    // A profile inside the temporary folder keeps this run apart from the user's own settings and
    // from an instance already open.
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                             QStringLiteral("--headless"),    QStringLiteral("--norestore"),
                             QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                             QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("--outdir"), out};
    arguments << books;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // One minute plus ten seconds for each book: three books may take 90 seconds.
    const int limitMs = 60000 + 10000 * int(books.size());
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    // Each book is judged by the copy the program stored, whatever its status.
    bool all = true;
    for (const QString& book : books) {
        const QString result = QDir(out).filePath(QFileInfo(book).completeBaseName() + QStringLiteral(".xlsx"));
        if (!takeResults(book, result)) {
            WriteDebugLog({QStringLiteral("Calculating file '") + book + QStringLiteral("' failed")});
            AddReportLogLines({GetText(kTextNotCalculated) + QLatin1Char(' ') + QFileInfo(book).fileName()});
            all = false;
        }
    }
    // One empty line closes the block of failed books.
    if (!all)
        AddReportLogLines({QString()});
    return all;
}

}  // namespace voran
