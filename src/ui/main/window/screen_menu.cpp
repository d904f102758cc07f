// Flowsheet > Screen of the main window and the background picture command:
// the screen modes, the zoom, the block moves, the copy of the window to the
// clipboard and Carpet image.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/flowsheet/flowsheet_screen.h"
#include "ui/main/flowsheet/flowsheet_view.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/gui_state.h"
#include "ui/main/permissions.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/window/layout_dialog.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPointer>

namespace voran {

namespace {

// These values are the item indices that mnuSystemZoom_Click switches on, so they must keep step
// with the menu's order. Index 5 has no constant and falls to the default branch, which returns
// without running ScreenCommandEnd.
constexpr int kScreenMatch = 0, kScreenNormal = 1, kScreenZoom = 2, kScreenMoveArea = 3, kScreenWorkingArea = 4,
              kScreenToClipboard = 6;
// Options > Scrollbars and the hidden Options > Flowrates.
constexpr int kOptionsScrollbars = 6, kOptionsFlowrates = 8;

}  // namespace

// Connects the flowsheet's screen object with the window's menus and registers frmMove. Without a
// screen object nothing is registered, and ScreenBackground then leaves out its sizing step
// because findModalForm does not find the form.
void frmGUI::InstallScreenCommands()
{
    FlowsheetScreen* screen = area_->screen();
    if (!screen)
        return;
    screen->SavedPair = CurrentGuiPair();
    screen->setWindowHooks({[this](bool on) { LockMenusForMoving(on); }, [this] { UpdateScreenMenuChecks(); }});
    // The registered opener can outlive the window, so it holds a QPointer and does nothing once
    // the window is gone. It reads gPictureMoveOnly when the dialog opens, not at registration, so
    // a caller must set the flag before showModal.
    registerModalForm(QStringLiteral("frmMove"), [window = QPointer<frmGUI>(this)] {
        if (!window)
            return;
        const auto [width, height] = window->area_->availableArea();
        frmMove dialog(window, [window] {
            if (window)
                window->area_->redraw();
        }, AvailableArea{width, height}, gPictureMoveOnly == 1);
        dialog.exec();
    });
}

// Each screen command reports through `done` whether it took effect; on false, ScreenCommandEnd is
// skipped and the menu checks and scrollbars stay as they were.
void frmGUI::mnuSystemZoom_Click(int index)
{
    FlowsheetScreen* screen = area_->screen();
    if (!screen)
        return;
    gView.PreviousScreenMode = gView.ScreenMode;
    bool done = true;
    switch (index) {
    case kScreenMatch:
        done = screen->OneScreen();
        break;
    case kScreenNormal:
        done = screen->NormalScreen(0, 0);
        break;
    case kScreenZoom:
        done = screen->ZoomedScreen();
        break;
    case kScreenMoveArea:
        // The mode and action pair is saved before MoveArea runs, while it still holds the state
        // from before the move.
        gSavedGuiState = CurrentGuiPair();
        done = screen->MoveArea();
        break;
    case kScreenWorkingArea:
        done = screen->WorkScreen();
        break;
    case kScreenToClipboard:
        // A picture of the whole window stays on the clipboard.
        if (!Permitted(gGuiMode != GuiModeViewOnly && gGuiMode != GuiModeVariant))
            return;
        QApplication::clipboard()->setImage(grab().toImage());
        break;
    default:
        return;
    }
    if (done)
        ScreenCommandEnd();
}

// Brings the option checks, the permanent bubbles and the scrollbars in line with gView after a
// screen command. gPermanentBubbles follows ShowValues as a flag of -1 or 0.
void frmGUI::ScreenCommandEnd()
{
    MenuArray& options = menuArray(QStringLiteral("mnuOptions"));
    options.at(kOptionsScrollbars)->setCheckable(true);
    options.at(kOptionsScrollbars)->setChecked(gView.ScrollBars != 0);
    options.at(kOptionsFlowrates)->setCheckable(true);
    options.at(kOptionsFlowrates)->setChecked(gView.ShowValues != 0);
    gPermanentBubbles = gView.ShowValues != 0 ? -1 : 0;
    UpdateScreenMenuChecks();
    area_->updateScrollBars();
}

// gEdit.Code carries the current picture into frmImag and the answer back: empty changes nothing,
// the "none" item removes the picture, and other text names the new one.
void frmGUI::ScreenBackground()
{
    if (!Permitted(MayEditTask()))
        return;
    gEdit = EditContext{};
    gEdit.Kind = 1;
    gEdit.Code = gLayout.PictureName;
    if (!messages().showModal(QStringLiteral("frmImag"))) {
        NotAvailableYet(menuArray(QStringLiteral("mnuSystem")).at(3)->text());
        return;
    }
    const QString answer = gEdit.Code;
    if (answer.isEmpty()) {
        area_->redraw();
        return;
    }
    if (IsNoneChooserItem(answer)) {
        // Choosing "none" when there was no picture leaves the modified flag alone, so no needless
        // save question follows.
        if (!gLayout.PictureName.isEmpty())
            gAppState.TaskModified = true;
        gLayout.PictureName.clear();
        area_->redraw();
        return;
    }
    gLayout.PictureName = answer;
    gAppState.TaskModified = true;
    // The picture starts over the first normal screen with its own
    // proportions; the layout dialog then moves and sizes it alone, in a
    // block of its own.
    ImageRecord record;
    ReadImageRecord(answer, record);
    gLayout.PictureX1 = 0;
    gLayout.PictureY1 = 0;
    FitPictureRect(gLayout, record.Width, record.Height, 800, 600);
    area_->placePicture(answer);
    // The order matters: the move mode is entered first, then the flag is raised just around
    // showModal, because the form's opener reads it there. Left at 1, it would limit later
    // openings of frmMove to the picture too.
    if (findModalForm(QStringLiteral("frmMove"))) {
        mnuSystemZoom_Click(kScreenMoveArea);
        gPictureMoveOnly = 1;
        messages().showModal(QStringLiteral("frmMove"));
        gPictureMoveOnly = 0;
    }
    area_->redraw();
}

}  // namespace voran
