// Pictures of the report manager's three pages: creating reports with a
// template, two of its sheets and three days chosen; the dated books of a
// group; and the templates with one template and its sheet chosen.
// Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "history/hist_date_lists.h"
#include "reports/books/book_files.h"
#include "reports/ui/report_manager_window.h"
#include "screens/shot_program.h"
#include "support/template_books.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

// Adds the items whose whole text equals one of the texts to the selection, without clearing it
// first. A text that the list does not hold is passed over silently, so the list must be filled
// before the call. The form must have a list of that name.
void select(QWidget& form, const QString& list, const QStringList& texts)
{
    auto* box = form.findChild<QListWidget*>(list);
    for (const QString& text : texts)
        for (QListWidgetItem* item : box->findItems(text, Qt::MatchExactly))
            item->setSelected(true);
}

// Expects a form that is already shown and leaves it open, so that the next page can be taken from
// the same window. The wait runs the event loop, which lets the last selections be painted before
// the grab.
bool shoot(QWidget& form, const QString& path)
{
    QTest::qWait(800);
    return test::SavePicture(form.grab(), path);
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "report_manager_shots <output folder>", 1);
    if (!program.started())
        return 2;
    const QString out = program.folder(0);

    const QString root = program.home() + u'/';
    gFolders.Conf = root + QStringLiteral("CONF/");
    gFolders.User = root + QStringLiteral("USER/ANNA/");
    gFolders.UserReport = gFolders.User + QStringLiteral("REPORT/");
    gFolders.Shared = root + QStringLiteral("SHARED/");
    gFolders.SharedReport = gFolders.Shared + QStringLiteral("REPORT/");
    // mkpath makes missing parents too, so gFolders.User, where the templates go, comes into being
    // with its REPORT folder.
    for (const QString& f : {gFolders.Conf, gFolders.UserReport, gFolders.SharedReport})
        QDir().mkpath(f);
    gUser.Id = QStringLiteral("ANNA");
    gUser.Rights = QStringLiteral("5");
    gTask.StartingHour = QStringLiteral("6");
    gTask.BalancingPeriod = 60;

    const auto sheet = [](const char* name) { return test::Sheet(QString::fromLatin1(name), {}); };
    test::WriteTemplateBook(gFolders.User + QStringLiteral("Daily") + kTemplateExtension,
                            {sheet("Production"), sheet("Stocks"), sheet("Utilities")});
    test::WriteTemplateBook(gFolders.User + QStringLiteral("Monthly") + kTemplateExtension, {sheet("Summary")});
    test::WriteTemplateBook(gFolders.User + QStringLiteral("~Shift") + kTemplateExtension, {sheet("Shift")});
    // The digits are year, month and day: Daily240105 is the Daily book of 05.01.2024, the date
    // chosen on the second page.
    for (const char* book : {"Daily240103", "Daily240104", "Daily240105", "Monthly240131", "Notes"}) {
        QFile file(gFolders.UserReport + QString::fromLatin1(book) + kBookExtension);
        // Opening for writing is enough to create the file; it stays empty and is closed when
        // `file` goes out of scope.
        file.open(QIODevice::WriteOnly);
    }

    bool ok = true;
    {
        frmRep form;
        form.show();
        // The days must be built and shown before lstDates is searched; 1 to 10 January covers the
        // three chosen below.
        BuildDayList(DateSerial(2024, 1, 1), DateSerial(2024, 1, 10));
        form.ShowDays();
        // The template is chosen before its sheets, as Production and Stocks belong to Daily.
        select(form, QStringLiteral("lstBooks(0)"), {QStringLiteral("Daily")});
        select(form, QStringLiteral("lstSheets(0)"), {QStringLiteral("Production"), QStringLiteral("Stocks")});
        select(form, QStringLiteral("lstDates"),
               {QStringLiteral("03.01.2024"), QStringLiteral("04.01.2024"), QStringLiteral("05.01.2024")});
        // shoot stands left of &&, so a picture is still tried after an earlier one failed, while
        // ok stays false.
        ok = shoot(form, out + QStringLiteral("report-manager-create.png")) && ok;
        form.ShowPage(1);
        select(form, QStringLiteral("lstBooks(1)"), {QStringLiteral("Daily")});
        // On this page the second list is searched for a date, not for a sheet name.
        select(form, QStringLiteral("lstSheets(1)"), {QStringLiteral("05.01.2024")});
        ok = shoot(form, out + QStringLiteral("report-manager-view.png")) && ok;
        form.ShowPage(2);
        select(form, QStringLiteral("lstBooks(2)"), {QStringLiteral("Monthly")});
        select(form, QStringLiteral("lstSheets(2)"), {QStringLiteral("Summary")});
        ok = shoot(form, out + QStringLiteral("report-manager-templates.png")) && ok;
        form.hide();
    }
    return ok ? 0 : 1;
}
