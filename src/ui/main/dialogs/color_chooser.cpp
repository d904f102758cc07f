#include "ui/main/dialogs/color_chooser.h"

#include "core/messages/messages.h"
#include "ui/main/dialogs/settings_logic.h"
#include "ui/main/flowsheet/colours.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 61;
// 375 twips at a pitch of 360: neighbouring swatches share their border.
constexpr int kSwatchPixels = 25;
constexpr int kPitchPixels = 24;

}  // namespace

frmColor::frmColor(QWidget* parent) : FormBase(QStringLiteral("frmColor"), parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    gEditAccepted = false;

    auto* palette = new QWidget(this);
    palette->setObjectName(QStringLiteral("pctColors"));
    palette->setFixedSize(7 * kPitchPixels + kSwatchPixels, 5 * kPitchPixels + kSwatchPixels);
    for (int i = 0; i < kPaletteSize; ++i) {
        auto* swatch = new QLabel(palette);
        swatch->setObjectName(QStringLiteral("lblColor(%1)").arg(i));
        swatch->setGeometry((i % 8) * kPitchPixels, (i / 8) * kPitchPixels, kSwatchPixels, kSwatchPixels);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, WinToQColor(PaletteColor(i)));
        p.setColor(QPalette::WindowText, SwatchMarkIsWhite(i) ? Qt::white : Qt::black);
        swatch->setPalette(p);
        QFont bold = swatch->font();
        bold.setBold(true);
        swatch->setFont(bold);
        lblColor_[size_t(i)] = swatch;
    }

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmColor::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(palette, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    chosen_ = gCfg.ColorValue;
    FindColorLabel(chosen_);
    LoadForm(kHelpContext);
    // Answers stay "cancelled" unless OK is pressed.
    gCancelled = true;
    messages().setBusy(false);
}

void frmColor::DescForm()
{
    setWindowTitle(gCfg.ColorCaption);
}

void frmColor::mark(int index)
{
    for (QLabel* swatch : lblColor_)
        swatch->clear();
    marked_ = index;
    if (index >= 0 && index < kPaletteSize)
        lblColor_[size_t(index)]->setText(QStringLiteral("X"));
}

void frmColor::FindColorLabel(WinColor colour)
{
    mark(voran::FindColorLabel(colour));
}

void frmColor::lblColor_Click(int index)
{
    if (index < 0 || index >= kPaletteSize)
        return;
    chosen_ = PaletteColor(index);
    mark(index);
}

void frmColor::cmdOK_Click()
{
    gCfg.ColorValue = chosen_;
    accept();
    gCancelled = false;
}

bool frmColor::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool twice = event->type() == QEvent::MouseButtonDblClick;
    if ((press || twice) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < kPaletteSize; ++i) {
            if (watched != lblColor_[size_t(i)])
                continue;
            lblColor_Click(i);
            if (twice)
                cmdOK_Click();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
