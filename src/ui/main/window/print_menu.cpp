// Flowsheet > Print: the printer is chosen for this job only; the system's
// default printer is never changed.
#include "core/db/db_report.h"
#include "core/messages/captions.h"
#include "core/messages/message_service.h"
#include "core/task/string_table.h"
#include "ui/editors/editor_controls.h"
#include "ui/equations/selection/selection_lists.h"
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
        Beep();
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
    if (!AskPicker(QStringLiteral("PRN"), gPrinterName, chosen) || chosen.isEmpty())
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
