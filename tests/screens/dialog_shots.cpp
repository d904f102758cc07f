// Shows the shared dialogs one after the other in the states worth looking at
// and writes a picture of each into the folder given: the file dialog opening
// a task among the shipped examples, the rename dialog of a stream and the
// question box with its option box, the about box and the date dialog in
// hour mode, the login dialog, the help page of the task view, and the text
// browser on each text file given after the output folder (a run log, a
// listing) with a block of lines selected, with the first page it prints;
// then the image library of the administrator with a stored picture selected
// and the symbol chooser with one symbol in its three previews.
// Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/messages/task_texts.h"
#include "core/util/file_utils.h"
#include "screens/shot_program.h"
#include "startup/login.h"
#include "ui/main/dialogs/about_box.h"
#include "ui/main/dialogs/date_dialog.h"
#include "ui/main/dialogs/file_dialog.h"
#include "ui/main/dialogs/login_dialog.h"
#include "ui/main/dialogs/name_dialogs.h"
#include "ui/main/dialogs/question_box.h"
#include "ui/main/dialogs/text_browser.h"
#include "ui/main/help/context_help.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/pictures/symbol_chooser.h"

#include <QApplication>
#include <QBuffer>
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

// A drawing of a plant: sky, ground, tanks, a column and pipes.
QImage PlantDrawing(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xcf, 0xe6, 0xf7));
    sky.setColorAt(0.69, QColor(0xf4, 0xf8, 0xfb));
    sky.setColorAt(0.7, QColor(0xc9, 0xc3, 0xb4));
    sky.setColorAt(1, QColor(0xa8, 0xa2, 0x93));
    p.fillRect(image.rect(), sky);
    const double w = size.width() / 1200.0, h = size.height() / 900.0;
    p.scale(w, h);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 10));
    p.drawPolyline(QPolygonF({QPointF(300, 520), QPointF(640, 520)}));
    p.drawPolyline(QPolygonF({QPointF(720, 200), QPointF(780, 200), QPointF(780, 540), QPointF(1150, 540)}));
    p.setPen(QPen(QColor(0x5d, 0x66, 0x70), 3));
    p.setBrush(QColor(0xd7, 0xdd, 0xe3));
    p.drawRect(120, 380, 180, 260);
    p.drawRect(360, 430, 160, 210);
    p.drawRect(640, 140, 80, 500);
    p.drawRoundedRect(820, 470, 260, 150, 30, 30);
    p.setPen(QColor(0x39, 0x42, 0x4c));
    QFont font = p.font();
    font.setPixelSize(34);
    p.setFont(font);
    p.drawText(60, 80, QStringLiteral("Unit 3 - feed-water plant"));
    return image;
}

// Stores a picture as the library's Load would: the file and a 0 byte.
bool StorePicture(const QString& id, const QString& description, const QImage& image, const char* format)
{
    ImageRecord record;
    record.Id = id;
    record.Description = description;
    record.Width = image.width();
    record.Height = image.height();
    QBuffer buffer(&record.Bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    record.Bytes.append('\0');
    return StoreImageRecord(record, IsImageInLibrary(id));
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "dialog_shots <examples folder> <output folder> [text file...]", 2);
    if (!program.started())
        return 2;
    const QString examples = program.folder(0);
    const QString out = program.folder(1);

    gFolders.Task = examples;
    gFolders.User = program.home() + QStringLiteral("/USER/ENGINEER/");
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

    // The image library of the built-in administrator over three pictures.
    gFolders.Root = program.home() + u'/';
    gFolders.Conf = gFolders.Root + QStringLiteral("CONF/");
    QDir().mkpath(gFolders.Conf);
    gUser.Id = QStringLiteral("KELPO");
    ok &= StorePicture(QStringLiteral("PLANT"), QStringLiteral("Feed-water plant, unit 3"), PlantDrawing(QSize(1200, 900)),
                       "JPEG");
    ok &= StorePicture(QStringLiteral("BOILERHOUSE"), QStringLiteral("Boiler house"), PlantDrawing(QSize(600, 300)),
                       "BMP");
    ok &= StorePicture(QStringLiteral("TOWERS"), QStringLiteral("Cooling towers"), PlantDrawing(QSize(400, 400)), "BMP");
    gEdit = EditContext{};
    {
        frmImag form;
        ok &= form.OpenLibrary();
        if (auto* list = form.findChild<QListWidget*>(QStringLiteral("lstImage")))
            list->setCurrentRow(1);
        ok &= shoot(form, out + QStringLiteral("image_library.png"));
    }
    gEdit = EditContext{};
    gEdit.Code = QStringLiteral("Centrifugal pump or fan");
    {
        frmPict form;
        ok &= shoot(form, out + QStringLiteral("symbol_chooser.png"));
    }
    return ok ? 0 : 1;
}
