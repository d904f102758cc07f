#include "ui/main/dialogs/print_preview.h"

#include "core/messages/messages.h"
#include "ui/main/form_base.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace voran {

PrintPreviewRequest gPrintPreview;

namespace {

// The preview's own help page.
constexpr int kPrintPreviewHelp = 187;

void showPrintPreview()
{
    if (!gPrintPreview.paint)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setObjectName(QLatin1String(kPrintPreviewForm));
    SetHelpContextId(&preview, kPrintPreviewHelp);
    if (!gPrintPreview.title.isEmpty())
        preview.setWindowTitle(gPrintPreview.title);
    // The pages large enough to read: most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        preview.resize(screen->availableSize() * 4 / 5);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [](QPrinter* target) {
        if (!gPrintPreview.paint(*target))
            Beep();
    });
    preview.exec();
}

}  // namespace

void registerPrintPreview()
{
    registerModalForm(QLatin1String(kPrintPreviewForm), showPrintPreview);
}

}  // namespace voran
