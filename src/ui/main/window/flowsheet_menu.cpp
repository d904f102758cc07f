// The Flowsheet menu of the main window: redraw, the task check, the data
// review, which values the flowsheet keeps shown, the component-tracking
// window and Undo all; and Escape, which gives up the pending flowsheet
// command.
#include "ui/main/window/flowsheet_menu.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "solver/solver.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/flowsheet_screen.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window/tracking_panel.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <array>

namespace voran {

namespace {

constexpr int kRedraw = 0;
constexpr int kCheck = 7;
constexpr int kFirstViewValues = 10;  // Flowrates, Temperatures, Pressures, Wetnesses
constexpr int kAllBrief = 14;
constexpr int kTracking = 16;
constexpr int kUndoAll = 18;
constexpr int kDataDetailed = 1;

const QString kCrLf = QStringLiteral("\r\n");

ImportSourceCheck& sourceCheck()
{
    static ImportSourceCheck check;
    return check;
}

qint16 Flag(bool on)
{
    return on ? -1 : 0;
}

}  // namespace

void SetImportSourceCheck(ImportSourceCheck check)
{
    sourceCheck() = std::move(check);
}

bool CheckImportSources()
{
    if (sourceCheck())
        return sourceCheck()();
    // A task that names no source has nothing to reach; the others are
    // checked for the period that ends today at 00:00, their messages going
    // into the run log.
    const bool passed = CheckImportSources(gTask, QString());
    CloseSourceConnections();
    return passed;
}

void frmGUI::mnuSystem_Click(int index)
{
    if (index == kRedraw) {
        area_->redraw();
    } else if (index == kCheck) {
        CheckTaskAndSources();
    } else if (index >= kFirstViewValues && index < kAllBrief) {
        ViewValuesClick(index);
    } else if (index == kAllBrief) {
        ViewAllBriefClick();
    } else if (index == kTracking) {
        OpenTrackingWindow();
    } else if (index == kUndoAll) {
        UndoAll();
    }
}

void frmGUI::UpdateDataReviewMenu()
{
    if (QAction* detailed = menuArray(QStringLiteral("mnuSystemData")).at(kDataDetailed))
        detailed->setEnabled(gTask.Nodes.Count > 0 || gTask.Exchangers.Count > 0);
}

void frmGUI::CheckTaskAndSources()
{
    if (gRunFiles.InteractiveLog.isEmpty())
        SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    const QString log = gRunFiles.InteractiveLog;
    gRunFiles.RunLog = log;
    WriteErrorsWarnings(log, true, SpaceOutText(GetText(712)));
    const qint64 started = QFileInfo(log).size();
    if (!IsTaskOK(log, QString()))
        Beep();
    if (!CheckImportSources())
        Beep();
    if (QFileInfo(log).size() <= started) {
        ShowInfo(GetText(774), GetFormCaption(false, true));
        return;
    }
    AppendToLog(log, QStringList {QString(), GetText(1924)});
    BrowseTextFile(log);
}

void frmGUI::ApplyViewValues(bool show)
{
    gView.ShowValues = Flag(show);
    gPermanentBubbles = Flag(show);
    gView.ShowFlows = Flag(viewValues_.ShowFlows);
    gView.ShowTemperatures = Flag(viewValues_.ShowTemperatures);
    gView.ShowPressures = Flag(viewValues_.ShowPressures);
    gView.ShowWetnesses = Flag(viewValues_.ShowWetnesses);
    gView.ShowAllBrief = Flag(viewValues_.ShowAllBrief);
    gView.TrackedComponent = qint16(viewValues_.TrackedComponent);
    ApplyViewValuesChecks();
}

void frmGUI::ViewValuesClick(int index)
{
    // The flags, not the items, say what was checked: an item toggles its
    // own check before it reports the click.
    const std::array<bool*, 4> kinds = {&viewValues_.ShowFlows, &viewValues_.ShowTemperatures,
                                        &viewValues_.ShowPressures, &viewValues_.ShowWetnesses};
    bool* clicked = kinds[size_t(index - kFirstViewValues)];
    const bool show = !*clicked;
    for (bool* kind : kinds)
        *kind = false;
    *clicked = show;
    viewValues_.ShowAllBrief = false;
    viewValues_.TrackedComponent = 0;
    CloseTrackingWindow(false);
    ApplyViewValues(show);
    area_->redraw();
}

void frmGUI::ViewAllBriefClick()
{
    const bool show = !viewValues_.ShowAllBrief;
    viewValues_ = ViewValueFlags {};
    viewValues_.ShowAllBrief = show;
    CloseTrackingWindow(false);
    ApplyViewValues(show);
    area_->redraw();
}

void frmGUI::UndoAll()
{
    gAppState.TaskModified = IsTaskModified(gTaskSaved, gLayoutSaved);
    if (!gAppState.TaskModified)
        return;
    if (MsgBox(GetText(448) + kCrLf + GetText(162), MsgButtons::YesNo, MsgIcon::Question,
               GetFormCaption(false, true)) != MsgAnswer::Yes)
        return;
    gTaskFile = gTaskFileSaved;
    gTask = gTaskSaved;
    gLayout = gLayoutSaved;
    gTask.Solved = 0;
    gAppState.TaskModified = false;
    Recreate(gTask.DeletedVariables, 0);
    setWindowTitle(GetFormCaption(true, true));
    area_->redraw();
    RefreshMenuStates();
}

// ---------------------------------------------------------------------------
// The component-tracking window.

void frmGUI::OpenTrackingWindow()
{
    viewValues_ = ViewValueFlags {};
    ApplyViewValues(false);
    UpdateCompWindow();
    area_->redraw();
    pctDesc1_->show();
    pctDesc1_->raise();
    if (QAction* item = menuArray(QStringLiteral("mnuSystem")).at(kTracking))
        item->setEnabled(false);
}

void frmGUI::UpdateCompWindow()
{
    pctDesc1_->fill(gTask.Components);
    ReplaceCompWindow();
}

void frmGUI::ReplaceCompWindow()
{
    if (!pctDesc1_)
        return;
    // The bars' sizes count even while a bar is hidden: the panel never
    // slides under where a bar appears.
    const int barWidth = vsbGui_->isVisible() ? vsbGui_->width() : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int barHeight = hsbGui_->isVisible() ? hsbGui_->height() : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int areaHeight = area_->widget()->height();
    QRect r = pctDesc1_->geometry();
    const int rightLimit = taskView_->width() - int(1.5 * barWidth);
    if (r.x() + r.width() > rightLimit)
        r.moveLeft(rightLimit - r.width());
    const int bottomLimit = areaHeight - int(1.5 * barHeight);
    if (r.y() + r.height() > bottomLimit)
        r.moveTop(bottomLimit - r.height());
    const int topLimit = barHeight / 2;
    if (r.y() < topLimit)
        r.moveTop(topLimit);
    pctDesc1_->move(r.topLeft());
}

void frmGUI::optComp_Click(int index)
{
    // The mode from before the first choice is kept until the window closes,
    // however many components are chosen meanwhile.
    if (pctDesc1_->Tag.isEmpty())
        pctDesc1_->Tag = QString::number(gGuiMode);
    gGuiMode = GuiModeViewOnly;
    gPermanentBubbles = 0;
    viewValues_.TrackedComponent = index + 1;
    gView.TrackedComponent = qint16(index + 1);
    gView.ShowValues = 0;
    area_->redraw();
}

void frmGUI::CloseTrackingWindow(bool redraw)
{
    if (!pctDesc1_)
        return;
    const bool wasOpen = !pctDesc1_->isHidden() || !pctDesc1_->Tag.isEmpty() || viewValues_.TrackedComponent != 0;
    pctDesc1_->hide();
    if (QAction* item = menuArray(QStringLiteral("mnuSystem")).at(kTracking))
        item->setEnabled(true);
    viewValues_.TrackedComponent = 0;
    gView.TrackedComponent = 0;
    if (!wasOpen)
        return;
    gPermanentBubbles = 0;
    if (!pctDesc1_->Tag.isEmpty()) {
        gGuiMode = pctDesc1_->Tag.toInt();
        pctDesc1_->Tag.clear();
    }
    if (redraw)
        area_->redraw();
    cmdFocus_->setFocus();
}

// ---------------------------------------------------------------------------
// Escape.

void frmGUI::CancelPendingAction()
{
    const MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    if (top.at(menu::kInterrupt)->isVisible()) {
        mnuGUI_Click(menu::kInterrupt);
        return;
    }
    if (top.at(menu::kStopMoving)->isVisible()) {
        mnuGUI_Click(menu::kStopMoving);
        return;
    }
    if (FlowsheetScreen* screen = area_->screen(); screen && screen->CancelPending()) {
        ScreenCommandEnd();
        return;
    }
    // Viewing keeps its click command, which only shows an item.
    if (gGuiMode == GuiModeViewOnly || gGuiMode == GuiModeVariant || gGuiAction == ActNone)
        return;
    gGuiAction = ActNone;
    if (FlowsheetMouse* mouse = area_->mouse())
        mouse->RouteAgain = 0;
    ShowCommandPrompt();
    area_->redraw();
    area_->widget()->setCursor(Qt::ArrowCursor);
}

}  // namespace voran
