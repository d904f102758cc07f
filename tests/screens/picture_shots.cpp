// Shows the image library with a picture selected and the symbol chooser
// with one symbol in its three previews, and writes a picture of each into
// the folder given; the picture files given after it are stored in the
// images database first (the first one is selected). Run under a display
// (Xvfb); not a test.
//   picture_shots OUTPUT-FOLDER PICTURE...
#include "core/config/app_state.h"
#include "core/db/users_db.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "taskfile/dialog_requests.h"
#include "ui/main/pictures/frm_imag.h"
#include "ui/main/pictures/frm_pict.h"
#include "ui/main/pictures/image_library.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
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

// Stores a picture file under its base name in upper case.
QString storeFile(const QString& path, const QString& description)
{
    ImageRecord record;
    record.Id = paths::baseName(path).toUpper().left(kImageIdLength);
    record.Description = description;
    if (!InputImageFile(path, record.Bytes))
        return QString();
    const QImage image = DecodePictureBytes(record.Bytes);
    record.Width = image.width();
    record.Height = image.height();
    return !image.isNull() && StoreImageRecord(record, IsImageInLibrary(record.Id)) ? record.Id : QString();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_shots <output folder> <picture file>...\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("VORAN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    EnsureLanguageDatabase(LanguageDatabasePath());
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QDir().mkpath(out);
    gFolders.Root = home.path() + u'/';
    gFolders.Conf = gFolders.Root + QStringLiteral("CONF/");
    QDir().mkpath(gFolders.Conf);
    gUser.Id = QString::fromLatin1(kAdministratorId);
    gUser.Rights = QStringLiteral("7");

    const QStringList descriptions = {QStringLiteral("Feed-water plant, unit 3"), QStringLiteral("Boiler house"),
                                      QStringLiteral("Cooling towers")};
    QString first;
    for (int i = 2; i < argc; ++i) {
        const QString id = storeFile(QString::fromLocal8Bit(argv[i]), descriptions.value(i - 2));
        if (id.isEmpty()) {
            std::fprintf(stderr, "picture_shots: cannot store %s\n", argv[i]);
            return 1;
        }
        if (first.isEmpty())
            first = id;
    }
    bool ok = true;
    {
        // The administration mode selects the first picture of the list;
        // the stored one chosen is clicked.
        gEdit = EditContext{};
        frmImag form;
        ok &= form.OpenLibrary();
        if (auto* list = form.findChild<QListWidget*>(QStringLiteral("lstImage")))
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text() == first)
                    list->setCurrentRow(i);
        ok &= shoot(form, out + QStringLiteral("image_library.png"));
    }
    {
        gEdit = EditContext{};
        gEdit.Code = QStringLiteral("Centrifugal pump or fan");
        frmPict form;
        ok &= shoot(form, out + QStringLiteral("symbol_chooser.png"));
    }
    return ok ? 0 : 1;
}
