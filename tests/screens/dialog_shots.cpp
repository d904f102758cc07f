// Shows the shared dialogs one after the other in the states worth looking at
// and writes a picture of each into the folder given: the file dialog opening
// a task among the shipped examples, the rename dialog of a stream and the
// question box with its option box, the about box and the date dialog in
// hour mode, the login dialog, the help page of the task view, and the text
// browser on each text file given after the output folder (a run log, a
// listing) with a block of lines selected, with the first page it prints.
// Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/util/file_utils.h"
#include "startup/login.h"
#include "taskfile/dialog_requests.h"
#include "taskfile/task_dialogs.h"
#include "taskfile/task_texts.h"
#include "ui/main/dialogs/about_box.h"
#include "ui/main/dialogs/date_dialog.h"
#include "ui/main/dialogs/file_dialog.h"
#include "ui/main/dialogs/login_dialog.h"
#include "ui/main/dialogs/name_dialogs.h"
#include "ui/main/dialogs/question_box.h"
#include "ui/main/dialogs/text_browser.h"
#include "ui/main/help/context_help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

bool shoot(QWidget& form, const QString& path)
{
    form.show();
    QTest::qWait(1500);
    const bool saved = form.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    form.close();
    return saved;
}

// The first printed page of a text file on an A4 sheet at 100 dots per inch,
// laid out as the browser prints it.
bool printFirstPage(const QString& file, const QString& path)
{
    const QStringList lines = ReadLinesFromFile(file);
    QImage page(827, 1169, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    const QFont font = BrowseFixedFont(10, false);
    const int lineHeight = QFontMetrics(font, &page).height() * 1440 / 100;
    const BrowsePageLayout layout = BrowsePageGeometry(page.height() * 1440 / 100, lineHeight);
    const QList<BrowsePage> pages = PaginateBrowseLines(int(lines.size()), layout.textLines);
    if (pages.isEmpty())
        return false;
    {
        QPainter painter(&page);
        PaintBrowsePage(painter, font, lines, pages.front(), layout, page.width());
    }
    const bool saved = page.save(path);
    std::printf("%s %s (%d lines a page)\n", saved ? "wrote" : "could not write", qPrintable(path), layout.textLines);
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_shots <examples folder> <output folder> [text file...]\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("VORAN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    EnsureLanguageDatabase(LanguageDatabasePath());
    const QString examples = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    QDir().mkpath(out);

    gFolders.Task = examples;
    gFolders.User = home.path() + QStringLiteral("/USER/ENGINEER/");
    QDir().mkpath(gFolders.User);
    gUser.Id = QStringLiteral("ENGINEER");
    gUser.Rights = QStringLiteral("7");
    gUserRights.Rank = 7;
    bool ok = true;

    // Task > Open: what AskFileName puts into the request.
    gTaskFile.DialogMode = kFileOpen;
    gTaskFile.DialogCaption = QStringLiteral("Open task");
    gTaskFile.DialogPrompt1 = GetText(450);
    gTaskFile.DialogPrompt2 = GetText(794);
    gTaskFile.DialogList = {GetText(36), GetText(33), GetText(34), GetText(32)};
    gTaskFile.OkCaption = GetText(625);
    gTaskFile.CancelCaption = GetText(619);
    gTaskFile.Folder = examples;
    gTaskFile.Name = QStringLiteral("STEAM");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gTaskFile.FilePattern = QStringLiteral("*.BDT");
    {
        frmLoad form;
        ok &= shoot(form, out + QStringLiteral("file_dialog_open.png"));
    }

    gNameDialog.KindCode = QStringLiteral("S");
    gNameDialog.Item = 3;
    gNameDialog.Name = QStringLiteral("FEED-2");
    gNameDialog.MaxLength = 16;
    gNameDialog.Texts = {QStringLiteral("RENAME STREAM"), TaskText(284), TaskText(285), GetNameLengthHint(16), QString()};
    {
        frmRenam form;
        ok &= shoot(form, out + QStringLiteral("rename_dialog.png"));
    }

    gQuestion.Title = QStringLiteral("Task: MASSBAL");
    gQuestion.Lines = {QStringLiteral("The task was changed. Save it before the calculation?")};
    gQuestion.OkCaption = GetText(617);
    gQuestion.NoCaption = GetText(618);
    gQuestion.Option = 1;
    {
        frmOkNo form;
        ok &= shoot(form, out + QStringLiteral("question_box.png"));
    }
    {
        frmAbout form;
        ok &= shoot(form, out + QStringLiteral("about_box.png"));
    }
    {
        // The date prompt of a batch period: whole hours of a 2-hour period.
        DateDialogIO request = gDateDialogEmpty;
        request.DateText = QStringLiteral("10.12.2026");
        request.TimeText = QStringLiteral("08:00");
        request.WholeHours = true;
        request.HourFromZero = true;
        request.PeriodMinutes = 120;
        request.YearsBack = 26;
        frmDate form(request);
        ok &= shoot(form, out + QStringLiteral("date_dialog_hours.png"));
    }
    gPasswordMode = 0;
    {
        frmPass form;
        ok &= shoot(form, out + QStringLiteral("login_dialog.png"));
    }
    ShowHelpTopic(nullptr, 12);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp"))
            ok &= shoot(*w, out + QStringLiteral("help_task_view.png"));
    for (int i = 3; i < argc; ++i) {
        gBrowsePath = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
        frmBrow form;
        auto* list = form.findChild<QListWidget*>(QStringLiteral("lstFile"));
        for (int row = 2; row <= 4 && row < list->count(); ++row)
            list->item(row)->setSelected(true);
        if (list->count() > 3)
            list->setCurrentRow(3, QItemSelectionModel::NoUpdate);
        const QString name = QFileInfo(gBrowsePath).fileName().toLower().replace(u'.', u'_');
        ok &= shoot(form, out + QStringLiteral("text_browser_%1.png").arg(name));
        ok &= printFirstPage(gBrowsePath, out + QStringLiteral("text_browser_%1_page1.png").arg(name));
    }
    return ok ? 0 : 1;
}
