#include "reports/run/book_recalculation.h"

#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "reports/report_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace voran {

namespace {

SpreadsheetProgramFinder& finder()
{
    static SpreadsheetProgramFinder f;
    return f;
}

}  // namespace

QString SpreadsheetProgram()
{
    if (finder())
        return finder()();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

SpreadsheetProgramFinder SetSpreadsheetProgramFinder(SpreadsheetProgramFinder f)
{
    SpreadsheetProgramFinder previous = std::move(finder());
    finder() = std::move(f);
    return previous;
}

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
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                             QStringLiteral("--headless"),    QStringLiteral("--norestore"),
                             QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"),
                             QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("--outdir"), out};
    arguments << books;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const int limitMs = 60000 + 10000 * int(books.size());
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    bool all = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    for (const QString& book : books) {
        const QString result = QDir(out).filePath(QFileInfo(book).completeBaseName() + QStringLiteral(".xlsx"));
        const QString temporary = QFileInfo(book).absolutePath() + QStringLiteral("/.") + QFileInfo(book).fileName() +
                                  QStringLiteral(".calc");
        QFile::remove(temporary);
        // The calculated book replaces the filled one as a whole.
        const bool replaced = QFileInfo(result).isFile() && QFile::copy(result, temporary) &&
                              std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(book).constData()) == 0;
        if (!replaced) {
            QFile::remove(temporary);
            WriteDebugLog({QStringLiteral("Calculating file '") + book + QStringLiteral("' failed")});
            all = false;
        }
    }
    if (!all)
        AddReportLogLines({GetText(9642), QString()});
    return all;
}

}  // namespace voran
