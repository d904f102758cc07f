/*
 * Changes the global task, layout and view live while the dialog is open, and restores the copies
 * taken at construction unless OK succeeds. A bar change becomes a shift through MoveSchema, after
 * which the flowsheet is redrawn and all bars are refilled from the new state. The dialog also
 * hooks its own drawing step into the flowsheet widget and must unhook it before it goes away.
 * Closing runs through done, which looks at accepted_ to decide whether to restore.
 */
#include "ui/main/window/layout_dialog.h"

#include "core/messages/messages.h"
#include "ui/main/flowsheet/flowsheet_painter.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/layout_move.h"
#include "ui/main/form_base.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

namespace voran {

int gPictureMoveOnly = 0;

namespace {

constexpr int kLayoutHelpContext = 103;

void applySetting(QScrollBar* bar, const ScrollSetting& s)
{
    // The range goes first because a scroll bar clamps its value to the range it has at that
    // moment.
    bar->setRange(s.Min, s.Max);
    bar->setValue(s.Value);
    bar->setSingleStep(s.SmallChange);
    bar->setPageStep(s.LargeChange);
    bar->setEnabled(s.Enabled);
}

}  // namespace

frmMove::frmMove(QWidget* parent, std::function<void()> redraw, AvailableArea area, bool imageOnly)
    : FormBase(QStringLiteral("frmMove"), parent), redraw_(std::move(redraw)), area_(area)
{
    setWindowTitle(GetText(1998));
    if (const auto* window = qobject_cast<const frmGUI*>(parent))
        mSavedPrompt = window->panelCaption(1);
    // Only a successful accept clears this, so every other way of closing counts as cancelled.
    gCancelled = true;
    // The copies must be taken before the view is changed below, or Cancel would bring back the
    // changed grid, values and scale.
    mSavedTask = gTask;
    mSavedLayout = gLayout;
    mSavedView = gView;
    gView.Gridlines = 0;
    gView.ShowValues = 0;
    SetWorkingAreaScale(gView, area_);
    // The scale at opening is the base for the limits, the zoom bar and the final resizing. If the
    // saved one is 0 or less, the scale gView holds after SetWorkingAreaScale is used.
    dblOldFact = mSavedView.WorkScale > 0 ? mSavedView.WorkScale : gView.WorkScale;

    auto* grid = new QGridLayout(this);
    const char* names[3] = {"Schema", "Image", "Both"};
    const char* tips[3] = {"Just schema", "Just underlying image", "Both schema and image"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(names[i]), this);
        options_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options_[i]->setToolTip(QString::fromLatin1(tips[i]));
        grid->addWidget(options_[i], i, 0);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { chooseOption(i); });
    }
    auto bar = [this, grid](const char* name, Qt::Orientation o, int text, int row) {
        auto* label = new QLabel(GetText(text), this);
        auto* b = new QScrollBar(o, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(o == Qt::Horizontal ? 260 : 0);
        grid->addWidget(label, row, 1);
        // Which way a bar makes the part smaller or larger, nearer or farther.
        for (const auto& [sign, column] : {std::pair{"-", 2}, {"+", 4}}) {
            auto* hint = new QLabel(QString::fromLatin1(sign), this);
            hint->setObjectName(QString::fromLatin1(name) +
                                (column == 2 ? QStringLiteral("Minus") : QStringLiteral("Plus")));
            grid->addWidget(hint, row, column);
        }
        grid->addWidget(b, row, 3);
        return b;
    };
    hsbZoom = bar("hsbZoom", Qt::Horizontal, 1999, 0);
    hsbLeft = bar("hsbLeft", Qt::Horizontal, 2000, 1);
    // This bar lies horizontally like the others, although it drives the vertical margin.
    vsbTop = bar("vsbTop", Qt::Horizontal, 2001, 2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(CommonOkCaption(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* cancel = buttons->addButton(CommonCancelCaption(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(buttons, 3, 0, 1, 5);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmMove::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmMove::reject);
    connect(hsbLeft, &QScrollBar::valueChanged, this, [this] { marginChanged(true); });
    connect(vsbTop, &QScrollBar::valueChanged, this, [this] { marginChanged(false); });
    connect(hsbZoom, &QScrollBar::valueChanged, this, [this] { zoomChanged(); });

    // Without a picture only the schema can be chosen, whatever imageOnly says. With one,
    // imageOnly leaves just the image; otherwise all three options are open and Both is
    // preselected.
    const bool picture = !gLayout.PictureName.isEmpty();
    int option = LayoutSchema;
    if (picture && imageOnly) {
        options_[LayoutSchema]->setEnabled(false);
        options_[LayoutBoth]->setEnabled(false);
        option = LayoutImage;
    } else if (picture) {
        option = LayoutBoth;
    } else {
        options_[LayoutImage]->setEnabled(false);
        options_[LayoutBoth]->setEnabled(false);
    }
    options_[option]->setChecked(true);
    // setChecked does not emit clicked, so the option is applied by hand. mActive is still false,
    // so the bars are filled only at the end of the constructor.
    chooseOption(option);
    // The main window's flowsheet (the dialog's parent holds it) redraws
    // with the dialog's additions while it is open.
    flowsheet_ = parent ? parent->findChild<FlowsheetWidget*>() : nullptr;
    if (flowsheet_) {
        // The earlier additions are called first inside the new step and put back by
        // ReleaseFlowsheet. The step captures this, so it must not outlive the dialog.
        savedExtras_ = flowsheet_->redrawExtras();
        flowsheet_->setRedrawExtras([this](FlowsheetPainter& p) {
            if (savedExtras_)
                savedExtras_(p);
            DrawOptionOverlay(p);
        });
    }
    IsSchemaRedrawn();
    SetScrollbars();
    LoadForm(kLayoutHelpContext);
}

frmMove::~frmMove()
{
    // Covers a dialog destroyed without being closed; after an earlier release the call does
    // nothing.
    ReleaseFlowsheet();
}

void frmMove::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mActive = true;
}

void frmMove::chooseOption(int option)
{
    option_ = option;
    mOptionView = gView;
    if (mActive)
        SetScrollbars();
}

void frmMove::SetScrollbars()
{
    // Setting range and value emits valueChanged. The flag makes marginChanged and zoomChanged
    // return at once, so that filling the bars moves nothing.
    mFilling = true;
    const PartLimits lim = CalculateLimits(gLayout, gView, option_, dblOldFact);
    // A screen counts 800 by 600 units, so AreaScreens 2 gives margins within 1600 by 1200.
    applySetting(hsbLeft, MarginScroll(gView.AreaScreens * 800.0, lim.X1, lim.X2));
    applySetting(vsbTop, MarginScroll(gView.AreaScreens * 600.0, lim.Y1, lim.Y2));
    applySetting(hsbZoom, ZoomScroll(gLayout, gView, mSavedView, option_, dblOldFact, area_));
    mFilling = false;
}

void frmMove::marginChanged(bool across)
{
    if (mFilling)
        return;
    const PartLimits lim = CalculateLimits(gLayout, gView, option_, dblOldFact);
    const double value = across ? hsbLeft->value() : vsbTop->value();
    const double lim1 = across ? lim.X1 : lim.Y1;
    const double lim2 = across ? lim.X2 : lim.Y2;
    if (IsMarginMoveRefused(value, lim1, lim2, gView.AreaScreens * (across ? 800.0 : 600.0))) {
        Beep();
        return;
    }
    // The bar holds the wanted position of the part's first limit: a bar at 150 with the limit at
    // 100 shifts by 50.
    const double delta = value - lim1;
    if (!MoveSchema(gLayout, gView, gTask, option_, across ? delta : 0, across ? 0 : delta)) {
        Beep();
        return;
    }
    IsSchemaRedrawn();
    SetScrollbars();
}

void frmMove::zoomChanged()
{
    if (mFilling)
        return;
    // The bar counts in thousandths: 1250 means a scale of 1.25.
    const double z = hsbZoom->value() / 1000.0;
    // The shift is based on the smallest coordinates of the chosen part; for Both, the lesser of
    // picture and schema on each axis.
    double mx = gView.MinX, my = gView.MinY;
    if (option_ == LayoutImage) {
        mx = gLayout.PictureX1;
        my = gLayout.PictureY1;
    } else if (option_ == LayoutBoth) {
        mx = std::min<double>(gLayout.PictureX1, gView.MinX);
        my = std::min<double>(gLayout.PictureY1, gView.MinY);
    }
    // Enlarging gives a negative shift for a positive coordinate, shrinking a positive one: mx
    // 100, ScaleX 1 and z 1.25 give -25. A scale of 0 gives no shift instead of a division by
    // zero.
    const double dx = gView.ScaleX > 0 ? mx * (gView.ScaleX - z) / gView.ScaleX : 0;
    const double dy = gView.ScaleY > 0 ? my * (gView.ScaleY - z) / gView.ScaleY : 0;
    if (!MoveSchema(gLayout, gView, gTask, option_, dx, dy)) {
        Beep();
        return;
    }
    // Set only after the shift has succeeded, so a refused zoom leaves the old scale in force.
    gView.ScaleX = gView.ScaleY = gView.WorkScale = z;
    IsSchemaRedrawn();
    SetScrollbars();
}

void frmMove::IsSchemaRedrawn()
{
    // Set on every redraw, including the last one after OK; only Cancel brings the former values
    // back.
    gView.ScreenMode = 4;
    gView.ScrollBars = 0;
    ShowMainStatus(GetText(1722));
    if (redraw_)
        redraw_();
}

void frmMove::DrawOptionOverlay(FlowsheetPainter& p)
{
    const bool variant = gGuiMode == GuiModeVariant;
    FlowsheetView& view = p.view();
    // view refers to the painter's own view, which is replaced below and must be put back from
    // this copy.
    const FlowsheetView v = view;
    if (option_ == LayoutImage) {
        // Only the picture follows the bars: the schema stays drawn where it
        // lay when the option was chosen, so that the picture can be fitted
        // under it.
        p.canvas().clear(FlowsheetBackColour(v, variant));
        p.DrawBackgroundPicture();
        const QString picture = gLayout.PictureName;
        // The picture is already drawn in the current view. Emptying the name for a moment keeps
        // RedrawFlowsheet from drawing it again in the old one.
        gLayout.PictureName.clear();
        view = mOptionView;
        RedrawFlowsheet(p, false, variant);
        gLayout.PictureName = picture;
    }
    // The coarse grid of the normal screens, as they lay when the option was
    // chosen.
    view = mOptionView;
    p.DrawGridLines();
    view = v;
}

void frmMove::ReleaseFlowsheet()
{
    // The pointer is null if the widget was deleted first. Clearing it afterwards lets accept,
    // done and the destructor all call this.
    if (flowsheet_)
        flowsheet_->setRedrawExtras(savedExtras_);
    flowsheet_ = nullptr;
}

void frmMove::accept()
{
    // If the resizing is refused, the dialog stays open and can still be cancelled.
    if (!ResizeSchema(gLayout, gTask, option_, gView.WorkScale, dblOldFact)) {
        Beep();
        return;
    }
    // The zoom now lies in the layout itself, so the view returns to the working area's scale, and
    // the grid and values hidden at opening return to their saved settings.
    SetWorkingAreaScale(gView, area_);
    gView.Gridlines = mSavedView.Gridlines;
    gView.ShowValues = mSavedView.ShowValues;
    // The result is drawn as it stays, without the dialog's additions.
    ReleaseFlowsheet();
    IsSchemaRedrawn();
    gCancelled = false;
    // Must come before QDialog::accept, which calls done: with the flag still false, done would
    // undo the result.
    accepted_ = true;
    QDialog::accept();
}

void frmMove::done(int result)
{
    if (!accepted_) {
        // Cancel or closing: everything as it was at opening.
        gTask = mSavedTask;
        gLayout = mSavedLayout;
        gView = mSavedView;
        gCancelled = true;
        // Released before the redraw, so that the restored flowsheet appears without the dialog's
        // additions.
        ReleaseFlowsheet();
        if (redraw_)
            redraw_();
        ShowMainStatus(mSavedPrompt);
    }
    QDialog::done(result);
}

}  // namespace voran
