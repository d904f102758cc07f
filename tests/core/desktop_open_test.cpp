// A workbook that the desktop has no program for opens in the spreadsheet
// program; without one, or for another kind of file, the box says so.

#include "core/messages/language_texts.h"
#include "core/platform/desktop_open.h"
#include "core/platform/platform_services.h"
#include "core/platform/spreadsheet_program.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace voran {
namespace {

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// The arguments the stand-in program was started with, once it wrote them.
QByteArray waitForArguments(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        const QByteArray bytes = test::readFile(path);
        if (bytes.endsWith('\n'))
            return bytes;
        QThread::msleep(20);
    }
    return {};
}

TEST(DesktopOpen, AWorkbookWithoutADesktopProgramOpensInTheSpreadsheetProgram)
{
    const QString folder = test::freshFolder(QStringLiteral("desktop_open"));
    const QString arguments = folder + QStringLiteral("arguments.txt");
    const QString office = folder + QStringLiteral("office");
    writeFile(office, "#!/bin/sh\necho \"$@\" > '" + arguments.toUtf8() + "'\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString book = folder + QStringLiteral("All variables.xlsx");
    const QString picture = folder + QStringLiteral("Flowsheet.png");
    writeFile(book, QByteArray("PK\3\4", 4));
    writeFile(picture, QByteArray("\x89PNG\0\0", 6));

    auto kept = desktopServices().openTarget;
    desktopServices().openTarget = [](const QString&) { return false; };
    const SpreadsheetProgramFinder previous = SetSpreadsheetProgramFinder([office] { return office; });
    test::recorder().clear();
    EXPECT_TRUE(OpenWithDesktop(book));
    EXPECT_EQ(waitForArguments(arguments), "--norestore " + book.toUtf8() + "\n");
    EXPECT_TRUE(test::recorder().shown.empty());

    // Another kind of file, or no spreadsheet program: the box names the file.
    EXPECT_FALSE(OpenWithDesktop(picture));
    SetSpreadsheetProgramFinder([] { return QString(); });
    EXPECT_FALSE(OpenWithDesktop(book));
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[0].text.startsWith(GetText(9523)));
    EXPECT_TRUE(test::recorder().shown[1].text.contains(book));

    SetSpreadsheetProgramFinder(previous);
    desktopServices().openTarget = kept;
}

}  // namespace
}  // namespace voran
