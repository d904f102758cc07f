// What the item handlers share: dropping shown values after a change, the
// windows of other parts of the program, taking an item away for a drag.
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/gui_state.h"

namespace voran {

void DropShownValues(FlowsheetWidget& widget)
{
    if (gView.ShowValues == 0)
        return;
    gTask.Solved = 0;
    widget.redraw();
}

void ShowItemWindow(const QString& form, const QString& what)
{
    if (!messages().showModal(form))
        ShowNotYetAvailable(what, TaskCaption());
}

void OpenItemWindow(FlowsheetWidget& widget, int action, int kind, int index)
{
    gEdit.Kind = kind;
    gEdit.Index = index;
    switch (action) {
    case ActBalance:
        ShowItemWindow(QStringLiteral("frmBal"),
                       kind == 2 ? QStringLiteral("The node balance") : QStringLiteral("The exchanger balance"));
        break;
    case ActImports:
        gEdit.GridKind = QStringLiteral("S");
        ShowItemWindow(QStringLiteral("frmImp"), QStringLiteral("The import editor"));
        break;
    case ActExports:
        gEdit.GridKind = QStringLiteral("S");
        ShowItemWindow(QStringLiteral("frmExp"), QStringLiteral("The export editor"));
        break;
    default:
        return;
    }
    widget.setCursor(Qt::ArrowCursor);
}

void EraseItemArea(FlowsheetWidget& widget, const PixelRect& r, double frame)
{
    widget.draw([&r, frame](FlowsheetPainter& p) {
        p.DrawBox(r.Left - frame, r.Top - frame, r.Right + frame, r.Bottom + frame, FillStyle::Solid, gCfg.BColor,
                  true, true);
    });
}

}  // namespace voran
