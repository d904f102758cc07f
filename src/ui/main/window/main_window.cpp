/*
 * Builds the main window, runs the program's start-up and passes activation, resize and key events
 * to whichever of its two presentations is in force. The flag mTaskShown makes that choice: until
 * it is set, events go to the opening screen, afterwards to the task view. FormLoad runs Load for
 * the start-up; ShowLoadedTask later turns the window to the task view by way of Opening_Form_Set,
 * GUI_Form_Load and GUI_Form_Activate, in that order. Two more flags, mActivated and
 * mPicturePlaced, are cleared for each loaded task, so that its first activation does the set-up
 * and later ones return at once. Sizes are held in twips and turned into pixels where a widget is
 * placed.
 */
#include "ui/main/window/main_window.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"
#include "startup/startup.h"
#include "taskfile/taskfile.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_mouse.h"
#include "ui/main/flowsheet/item_trend.h"
#include "ui/main/flowsheet/layout_edits.h"
#include "ui/main/form_base.h"
#include "ui/main/gui_state.h"
#include "ui/main/header_label_style.h"
#include "ui/main/help/context_help.h"
#include "ui/main/language/charset_fonts.h"
#include "ui/main/title_picture.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/menu_item_enabled.h"
#include "ui/main/window/tracking_panel.h"
#include "ui/main/window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace voran {

namespace {

frmGUI* gMainWindow = nullptr;

// Designed size of the window and the smallest sizes of its two presentations, in twips.
constexpr int kDesignWidth = 13245, kDesignHeight = 6885;
constexpr int kStatusBarHeight = 345, kPanelWidth = 2895;
constexpr int kMinWidth = 8500, kMinTaskHeight = 1300, kMinOpeningHeight = 1600;

// Rounds to the nearest pixel by adding a half before the cut to int: at 15 twips per pixel, 8500
// twips are 566.67 and give 567. The cut goes towards zero, so this rounding holds for the
// non-negative sizes and positions used here.
int toPixelsX(double twips)
{
    return int(twips / TwipsPerPixelX() + 0.5);
}
int toPixelsY(double twips)
{
    return int(twips / TwipsPerPixelY() + 0.5);
}

// A colour value of the old program (red + 256 green + 65536 blue).
QColor winColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QLabel* titleLabel(QWidget* parent, const char* name, const QString& text, double points, int colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, winColor(colour));
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // These labels are placed by hand and belong to no layout, so each must take the size of its
    // text itself. BuildForm also reads the height of one to place the next.
    l->adjustSize();
    return l;
}

}  // namespace

frmGUI* MainWindow()
{
    return gMainWindow;
}

frmGUI::frmGUI(QWidget* parent) : QMainWindow(parent)
{
    // Set before the form is built, so that code called during construction already finds the
    // window through MainWindow().
    gMainWindow = this;
    // The first argument is the program itself and is dropped.
    commandLine_ = QCoreApplication::arguments().mid(1);
    BuildForm();
    BuildMenus();
    InstallFlowsheetMouse();
}

frmGUI::~frmGUI()
{
    if (MainStatusWindow() == this)
        SetMainStatusWindow(nullptr);
    // If a newer window has been made meanwhile, the pointer and the save hook are already its own
    // and must stay. Otherwise the hook is cleared, because its lambda holds this window's
    // address.
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        itemTrendHooks().askSaveTaskChanges = nullptr;
    }
}

void frmGUI::BuildForm()
{
    setObjectName(QLatin1String(kMainWindowName));
    setWindowTitle(QStringLiteral("GUI"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    resize(toPixelsX(kDesignWidth), toPixelsY(kDesignHeight));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmGUIClient"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, winColor(0xFFFFFF));
    central->setPalette(pal);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    taskView_ = new QWidget(central);
    taskView_->setObjectName(QStringLiteral("taskView"));
    auto* grid = new QGridLayout(taskView_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    area_ = MakeFlowsheetViewArea(taskView_);
    grid->addWidget(area_->widget(), 0, 0);
    vsbGui_ = new QScrollBar(Qt::Vertical, taskView_);
    vsbGui_->setObjectName(QStringLiteral("vsbGui"));
    hsbGui_ = new QScrollBar(Qt::Horizontal, taskView_);
    hsbGui_->setObjectName(QStringLiteral("hsbGui"));
    grid->addWidget(vsbGui_, 0, 1);
    grid->addWidget(hsbGui_, 1, 0);
    // The flowsheet takes all the room the scroll bars leave.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    area_->attachScrollBars(hsbGui_, vsbGui_);

    // Spans both rows and both columns of the grid, so the picture covers the scroll bars' cells
    // as well as the flowsheet. The title labels are its children: they move with it and disappear
    // when it is hidden.
    Image1_ = new QLabel(taskView_);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setScaledContents(true);
    Image1_->setPixmap(TitlePicture());
    grid->addWidget(Image1_, 0, 0, 2, 2);
    // The title and its shadow, 45 twips right of and below it.
    lblProg1_ = titleLabel(Image1_, "lblProg1", QStringLiteral("VORAN:"), 27.75, 0xC0C0C0);
    lblProg2_ = titleLabel(Image1_, "lblProg2", QStringLiteral("VORAN:"), 27.75, 0xC00000);
    Label2_ = titleLabel(Image1_, "Label2", QStringLiteral("Program for Mass and Heat Balancing with Data Reconciliation"),
                         14.25, 0xC000C0);
    lblProg2_->move(toPixelsX(600), toPixelsY(500));
    lblProg1_->move(lblProg2_->pos() + QPoint(toPixelsX(45), toPixelsY(45)));
    Label2_->move(toPixelsX(600), lblProg2_->geometry().bottom() + toPixelsY(150));
    // The two copies of the title overlap; the blue one must lie on top for the grey one to look
    // like a shadow.
    lblProg2_->raise();

    // Placed 1000 twips past the right edge of the screen: it can hold the keyboard focus for the
    // task view without being seen. It has to count as visible for that, which is why it is moved
    // away and not hidden.
    cmdFocus_ = new QPushButton(QStringLiteral("Focus"), central);
    cmdFocus_->setObjectName(QStringLiteral("cmdFocus"));
    cmdFocus_->setFlat(true);
    cmdFocus_->move(toPixelsX(ScreenWidth() + 1000), 0);

    // The tracking window floats over the flowsheet, inside its area.
    pctDesc1_ = new ComponentTrackingPanel(taskView_);
    connect(pctDesc1_, &ComponentTrackingPanel::componentChosen, this, [this](int i) { optComp_Click(i); });
    connect(pctDesc1_, &ComponentTrackingPanel::closeClicked, this, [this] { CloseTrackingWindow(); });
    connect(pctDesc1_, &ComponentTrackingPanel::dropped, this, [this] { ReplaceCompWindow(); });

    sbrHelp_ = new QWidget(central);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setFixedHeight(toPixelsY(kStatusBarHeight));
    // Panels are numbered from 1, so panels_[0] stays null and the accessors below check for 1 to
    // 3. Each starts where the one before ends: at 15 twips per pixel the third begins at 5790
    // twips, pixel 386, and is 193 pixels wide.
    for (int i = 1; i <= 3; ++i) {
        auto* panel = new QLabel(sbrHelp_);
        panel->setObjectName(QStringLiteral("Panels(%1)").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(toPixelsX((i - 1) * kPanelWidth), 0, toPixelsX(kPanelWidth), sbrHelp_->height());
        panels_[i] = panel;
    }

    column->addWidget(taskView_, 1);
    column->addWidget(sbrHelp_);
    setCentralWidget(central);
    cmdFocus_->raise();
}

// Takes ownership of the new area; a null one is ignored and the present area stays. The old
// widget must be fetched before area_ is overwritten, since its place in the grid and its
// visibility pass to the new one.
void frmGUI::setFlowsheetArea(std::unique_ptr<FlowsheetArea> area)
{
    if (!area)
        return;
    auto* grid = static_cast<QGridLayout*>(taskView_->layout());
    QWidget* old = area_->widget();
    grid->replaceWidget(old, area->widget());
    area->widget()->setParent(taskView_);
    area->widget()->setVisible(old->isVisible());
    old->deleteLater();
    area_ = std::move(area);
    // Scroll bars and mouse handlers were tied to the old area and have to be connected again to
    // the new one.
    area_->attachScrollBars(hsbGui_, vsbGui_);
    InstallFlowsheetMouse();
    // A newly added child lies above its siblings, so the floating tracking window and then the
    // opening picture are lifted back over the flowsheet.
    pctDesc1_->raise();
    Image1_->raise();
}

// Runs from the constructor and again after every change of area, as the mouse object comes from
// the area. The save hook and the screen commands are installed before the test for a mouse, so
// they also work with an area that has none.
void frmGUI::InstallFlowsheetMouse()
{
    itemTrendHooks().askSaveTaskChanges = [this] { return AskSaveTaskChanges(); };
    InstallScreenCommands();
    FlowsheetMouse* mouse = area_->mouse();
    if (!mouse)
        return;
    mouse->setHandlers(std::make_shared<FlowsheetEditHandlers>());
    streamDrawingHooks().lockMenus = [this](bool on) { LockMenusForStreamDrawing(on); };
    // The pop-ups are the menus of the menu bar: the item menus on an item,
    // the hidden flowsheet menu elsewhere.
    const auto topIndex = [](FlowsheetPopup kind) {
        switch (kind) {
        case FlowsheetPopup::Node:
            return menu::kNodes;
        case FlowsheetPopup::Stream:
            return menu::kStreams;
        case FlowsheetPopup::Exchanger:
            return menu::kExchangers;
        case FlowsheetPopup::Comment:
            return menu::kComments;
        case FlowsheetPopup::Flowsheet:
            break;
        }
        return menu::kPopup;
    };
    mouse->setPopupMenus(
        {[this, topIndex](FlowsheetPopup kind) {
             // The flowsheet's menu is hidden in the menu bar by design: its
             // own flag counts. An item menu hidden for the view is closed.
             const QAction* top = menuArray(QStringLiteral("mnuGUI")).at(topIndex(kind));
             return top && (kind == FlowsheetPopup::Flowsheet ? IsMenuItemEnabled(top) : top->isEnabled());
         },
         [this, topIndex](FlowsheetPopup kind, QPoint at) {
             const QAction* top = menuArray(QStringLiteral("mnuGUI")).at(topIndex(kind));
             if (top && top->menu())
                 top->menu()->exec(at);
         }});
}

// ---------------------------------------------------------------------------
// Status line.

bool frmGUI::isPanelVisible(int index) const
{
    // isHidden() tells the panel's own flag. isVisible() would be false for every panel as long as
    // the window itself is not on screen.
    return index >= 1 && index <= 3 && !panels_[index]->isHidden();
}

void frmGUI::setPanelVisible(int index, bool visible)
{
    if (index >= 1 && index <= 3)
        panels_[index]->setVisible(visible);
}

void frmGUI::setPanelCaption(int index, const QString& text)
{
    if (index >= 1 && index <= 3)
        panels_[index]->setText(text);
}

QString frmGUI::panelCaption(int index) const
{
    return index >= 1 && index <= 3 ? panels_[index]->text() : QString();
}

void frmGUI::setPanelGeometry(int index, int leftTwips, int widthTwips)
{
    if (index >= 1 && index <= 3)
        panels_[index]->setGeometry(toPixelsX(leftTwips), 0, toPixelsX(widthTwips), sbrHelp_->height());
}

int frmGUI::innerWidthTwips() const
{
    // The inverse of toPixelsX, so panel widths can be worked out in twips: 883 pixels at 15 twips
    // each are 13245.
    return int(centralWidget()->width() * TwipsPerPixelX());
}

void frmGUI::refresh()
{
    update();
    sbrHelp_->repaint();
}

// ---------------------------------------------------------------------------
// Start-up.

bool frmGUI::FormLoad()
{
    gStopImport = false;
    menuArray(QStringLiteral("mnuGUI")).at(menu::kStopImporting)->setVisible(false);
    menuArray(QStringLiteral("mnuGUI")).at(menu::kStopMoving)->setVisible(false);
    if (!mTaskShown)
        Load();
    return loaded_;
}

void frmGUI::Load()
{
    // Cleared first, so that the early return after a failed InitApplication leaves FormLoad
    // answering false.
    loaded_ = false;
    prepared_ = false;
    // A batch run has started the application itself: the window is made for
    // its menus only and never prepared, and it does not start the
    // application again over the batch run's folders and logs.
    if (gAppState.unattended()) {
        loaded_ = true;
        return;
    }
    // The user set before start-up is put back further down, whatever the steps between do to
    // gUser. The test of gUser.Id and the login steps therefore work on that user.
    const UserSettings kept = gUser;
    if (!InitApplication(QString()))
        return;
    messages().setBusy(true);
    // The help system is decided once, here; it sets gKeyPreview.
    InstallContextHelp();
    // Grid headings too wide for their columns show how they start.
    InstallHeaderLabelStyle();
    // Every window takes the configured font when it loads, this one too.
    InstallFormFonts();
    setFlowsheetRedrawForFonts([this] { area_->redraw(); });
    ApplyFormFont(this);
    gOutlineColour = 0;
    gLastErrorTitle = GetText(1);
    SetMainStatusWindow(this);
    ShowMainStatus(QString());
    setWindowTitle(GetProgramCaption(true));
    for (int i = 1; i <= 3; ++i)
        setPanelCaption(i, QString());
    for (QLabel* l : {lblProg1_, lblProg2_, Label2_})
        l->hide();
    gUser = kept;
    // The run log must point to the interactive log before the next line writes to it.
    gRunFiles.RunLog = gRunFiles.InteractiveLog;
    WriteErrorsWarnings(gRunFiles.RunLog, true, QString());
    ShowUserTaskStatus(this);
    gErrorCaption = GetText(1429);
    gInfoCaption = GetText(1430);
    LoadCommonCaptions();
    // A user who is not registered causes a beep, but AfterLogin still runs. Without a user Id no
    // login steps are taken and the rights are set to fixed values here.
    if (!gUser.Id.isEmpty()) {
        if (!User_Registered(this))
            Beep();
        AfterLogin(this);
    } else {
        gUserRights = UserRights {false, 1};
    }
    for (QLabel* l : {lblProg1_, lblProg2_, Label2_})
        l->show();
    area_->setNormalScale();
    messages().setBusy(false);
    loaded_ = true;
    prepared_ = true;
}

void frmGUI::Activate()
{
    if (mTaskShown)
        GUI_Form_Activate();
    else
        SetUpOpeningScreen();
}

// An ActivationChange arrives on losing activation too; isActiveWindow() lets through just the
// gain. It can come many times, so whatever Activate calls must bear repeating.
void frmGUI::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void frmGUI::SetUpOpeningScreen()
{
    if (gAppState.unattended()) {
        // Set ahead of close(), which delivers the close event before it returns.
        closing_ = true;
        close();
        return;
    }
    SetMainMenuCaptions();
    UpdateProgramMenu();
    UpdateTaskMenu();
    MenuArray& task = menuArray(QStringLiteral("mnuTask"));
    // Comes after UpdateTaskMenu, which works on the same menu: in the other order the update
    // could undo these settings.
    for (int i : {menu::kTaskSave, menu::kTaskSaveAs, menu::kTaskImport, menu::kTaskExportTarget, menu::kTaskHistory,
                  menu::kTaskReports, menu::kTaskYields, menu::kTaskViewInExcel, menu::kTaskViewTrends,
                  menu::kTaskStatistics})
        task.at(i)->setEnabled(false);
    task.at(menu::kTaskRecentSeparator)->setVisible(false);
    task.at(menu::kTaskExit)->setVisible(false);
    helpContext_ = 11;
}

// Shows one presentation and hides the other. plusImage counts for the opening screen alone; in
// the task view the picture is hidden regardless.
void frmGUI::Opening_Form_Set(bool startForm, bool plusImage)
{
    vsbGui_->setVisible(!startForm);
    hsbGui_->setVisible(!startForm);
    cmdFocus_->setVisible(!startForm);
    area_->widget()->setVisible(!startForm);
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    if (startForm) {
        // Starts at 1: the top menu with index 0 is left as it is and stays within reach on the
        // opening screen.
        for (int i = 1; i <= top.upperBound(); ++i)
            top.at(i)->setVisible(false);
        for (QWidget* w : {static_cast<QWidget*>(Image1_), static_cast<QWidget*>(lblProg1_),
                           static_cast<QWidget*>(lblProg2_), static_cast<QWidget*>(Label2_)})
            w->setVisible(plusImage);
    } else {
        RefreshMenuStates();
        Image1_->hide();
    }
    EnforceMinimumSize(kMinWidth, startForm ? kMinOpeningHeight : kMinTaskHeight);
}

// ---------------------------------------------------------------------------
// The task view.

void frmGUI::ShowLoadedTask()
{
    // The copies are the task as it was loaded, so they are taken before GUI_Form_Load can mend
    // its drawing sizes.
    gTaskFileSaved = gTaskFile;
    gTaskSaved = gTask;
    gLayoutSaved = gLayout;
    area_->setNormalScale();
    Opening_Form_Set(false, true);
    GUI_Form_Load();
    if (!gAppState.AutomaticMode && !mTaskShown) {
        // Must precede showMaximized(): the resize it causes is routed by this flag, and
        // GUI_Form_Resize sets up the working area in the maximized window.
        mTaskShown = true;
        showMaximized();
        pctDesc1_->move(toPixelsX(ScreenWidth()), 0);
    }
    // Called directly because a window that is already active gets no new activation event. If
    // showMaximized() has brought one, mActivated is set and this returns at once.
    GUI_Form_Activate();
    area_->matchOneScreen();
    refresh();
}

void frmGUI::GUI_Form_Load()
{
    messages().setBusy(true);
    cmdFocus_->move(toPixelsX(ScreenWidth() + 1000), 0);
    QPalette pal = centralWidget()->palette();
    pal.setColor(QPalette::Window, winColor(gCfg.BColor));
    centralWidget()->setPalette(pal);
    area_->widget()->setPalette(pal);
    // Both flags go back for every task, so the next activation places the new task's picture and
    // settles its mode again.
    mActivated = false;
    mPicturePlaced = false;
    gGuiMode = GuiModeNone;
    gGuiAction = ActNone;
    // Drawing sizes the task leaves at 0 take the configuration's; a
    // negative font size is mended and marks the task modified.
    int& thick = gTaskSizes.SThick;
    if (thick == 0)
        thick = gCfg.SThick;
    // The pairs hold pointers, so the replaced value is written into gTaskSizes itself.
    for (auto [size, fallback] : {std::pair<int*, int> {&gTaskSizes.FNode, gCfg.FNode},
                                  {&gTaskSizes.FStrm, gCfg.FStrm}, {&gTaskSizes.FCom, gCfg.FCom}}) {
        if (*size == 0)
            *size = fallback;
        if (*size < 0) {
            *size = fallback;
            gAppState.TaskModified = true;
        }
    }
    SetMainMenuCaptions();
    setPanelCaption(3, GetProgramCaption(false));
    messages().setBusy(false);
}

void frmGUI::GUI_Form_Activate()
{
    if (mActivated)
        return;
    messages().setBusy(true);
    // GUI_Form_Resize may have placed the picture already while the window was being maximized.
    if (!mPicturePlaced) {
        area_->placePicture(gLayout.PictureName);
        area_->computeExtents();
        mPicturePlaced = true;
    }
    // Settled before the menus and the access mode are refreshed, since they follow the state of
    // the view. A view-only task overrides the mode; otherwise the user's rights limit it.
    gGuiMode = gTaskViewOnly ? GuiModeViewOnly : LimitEditModeByRights(gGuiMode);
    RefreshMenuStates();
    ApplyAccessMode();
    UpdateScreenMenuChecks();
    vsbGui_->setVisible(area_->scrollBars());
    hsbGui_->setVisible(area_->scrollBars());
    cmdFocus_->setFocus();
    helpContext_ = 12;
    mActivated = true;
    messages().setBusy(false);
    CloseVariantsDb();
}

void frmGUI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (mTaskShown)
        GUI_Form_Resize();
    else
        ResizeOpeningScreen();
}

void frmGUI::EnforceMinimumSize(int minWidthTwips, int minHeightTwips)
{
    const QSize least(toPixelsX(minWidthTwips), toPixelsY(minHeightTwips));
    setMinimumSize(least);
    // A minimized or maximized window keeps its size and just gets the new limit. Otherwise the
    // side that is too small grows: with a least size of 567 by 107 pixels, 500 by 400 becomes 567
    // by 400.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
        (width() < least.width() || height() < least.height()))
        resize(size().expandedTo(least));
}

void frmGUI::ResizeOpeningScreen()
{
    if ((windowState() & Qt::WindowMinimized) || gAppState.unattended())
        return;
    // This may resize the window and so bring another resize event. That ends by itself, because
    // the window then has the least size and is not resized again.
    EnforceMinimumSize(kMinWidth, kMinOpeningHeight);
    ArrangeStatusPanels(this);
    Opening_Form_Set(true, true);
}

void frmGUI::GUI_Form_Resize()
{
    EnforceMinimumSize(kMinWidth, kMinTaskHeight);
    sbrHelp_->setVisible(area_->areaScreens() > 0);
    // The working area is set up while it has no screens yet and the window is maximized, so that
    // it is measured on the full window. Later resizes skip this block once areaScreens() is above
    // 0.
    if ((windowState() & Qt::WindowMaximized) && area_->areaScreens() == 0) {
        area_->setUpWorkingArea();
        area_->placePicture(gLayout.PictureName);
        area_->computeExtents();
        mPicturePlaced = true;
        area_->setFitScale();
        area_->setWorkingAreaScale();
        area_->setNormalScale();
        area_->matchOneScreen();
    }
    // Asked again because the set-up above can change areaScreens(). Until there is a working area
    // the status bar stays hidden.
    sbrHelp_->setVisible(area_->areaScreens() > 0);
    ArrangeStatusPanels(this);
    ReplaceCompWindow();
}

// ---------------------------------------------------------------------------
// Keys.

void frmGUI::keyReleaseEvent(QKeyEvent* event)
{
    // Help answers the release of F1, and a key held down can send repeated releases; those are
    // passed on, so one press opens one topic. helpContext_ is 11 on the opening screen and 12 in
    // the task view.
    if (event->key() == Qt::Key_F1 && !event->isAutoRepeat()) {
        if (gKeyPreview)
            ShowHelpTopic(this, helpContext_);
        else
            Beep();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void frmGUI::keyPressEvent(QKeyEvent* event)
{
    // Escape ends here and does not reach the base class, whether or not a command was pending.
    if (event->key() == Qt::Key_Escape) {
        CancelPendingAction();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace voran
