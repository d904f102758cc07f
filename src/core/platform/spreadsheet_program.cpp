#include "core/platform/spreadsheet_program.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

bool IsSpreadsheetFile(const QString& path)
{
    static const QStringList kinds = {QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xltx"),
                                      QStringLiteral("xltm"), QStringLiteral("xls"),  QStringLiteral("xlt"),
                                      QStringLiteral("ods"),  QStringLiteral("ots"),  QStringLiteral("csv")};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

bool OpenInSpreadsheetProgram(const QString& path)
{
    const QString program = SpreadsheetProgram();
    if (program.isEmpty())
        return false;
    // An absolute path begins with "/", so that no name reads as an option.
    return QProcess::startDetached(program, {QStringLiteral("--norestore"), QFileInfo(path).absoluteFilePath()});
}

}  // namespace voran
