// Flowsheet > Print: the printer is chosen for this job only; the system's
// default printer is never changed. Without any printer the pages are shown
// in the print preview, which prints them to a PDF file.
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/editors/editor_controls.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/main/dialogs/print_preview.h"
#include "ui/main/flowsheet/flowsheet_print.h"
#include "ui/main/window/flowsheet_area.h"
#include "ui/main/window/main_window.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace voran {

void frmGUI::mnuSystemPrint_Click(int index)
{
    const StringTable printers = ListPrinters();
    if (ItemRowCount(printers) == 0) {
        // Without a printer queue the pages are previewed, and Qt's print
        // dialog behind the preview's Print button writes them to a PDF file.
        const QString header = GetFormCaption(true, true);
        gPrintPreview = {header, [this, whole = index == 1, header](QPrinter& printer) {
                             return area_->print(printer, whole, header);
                         }};
        const bool shown = messages().showModal(QLatin1String(kPrintPreviewForm));
        gPrintPreview = {};
        if (!shown)
            NotAvailableYet(menuArray(QStringLiteral("mnuSystemPrint")).at(index)->text());
        return;
    }
    // The first choice offered is the system's current printer; later ones
    // the printer chosen last.
    if (gPrinterName.isEmpty()) {
        gPrinterName = QPrinterInfo::defaultPrinterName();
        if (gPrinterName.isEmpty())
            gPrinterName = printers.At(0, 0);
    }
    QString chosen;
    if (!AskPicker(PickCode::PRN, gPrinterName, chosen) || chosen.isEmpty())
        return;
    gPrinterName = chosen;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(chosen);
    ApplyFlowsheetPrinterSetup(printer);
    bool printed = false;
    {
        BusyPointer busy;
        printed = area_->print(printer, index == 1, GetFormCaption(true, true));
    }
    if (!printed)
        Beep();
}

}  // namespace voran
