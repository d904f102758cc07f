// The colours page and the drawing-sizes page of the settings dialog.
#include "ui/main/dialogs/settings_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/key_field_filter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

// A plain QLabel has no click signal, so the hand cursor only hints that a click works;
// Label1_Click does the work for a given index.
QLabel* swatchLabel(const QString& name, QWidget* parent)
{
    auto* swatch = new QLabel(parent);
    swatch->setObjectName(name);
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(48, 20);
    // Without the automatic fill the label would not paint its Window colour, and paintSwatch
    // would have no visible effect.
    swatch->setAutoFillBackground(true);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

// Changes only the Window role in a copy of the palette, so the frame keeps its own colours.
void paintSwatch(QLabel* swatch, WinColor colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, WinToQColor(colour));
    swatch->setPalette(p);
}

// The layout has no parent yet; the caller must hand it to addLayout, which takes ownership. The
// closing stretch keeps box and bar together at the left.
QHBoxLayout* barPair(QLineEdit* box, QScrollBar* bar)
{
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(box);
    pair->addWidget(bar);
    pair->addStretch();
    return pair;
}

// A whole number typed into a box: its leading digits, 0 without any.
int wholeNumber(const QString& text)
{
    // "12 pt" gives 12, while "-3" gives 0 because the minus sign is not a digit.
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    // A run of digits too long for an int also gives 0, as toInt answers 0 on overflow.
    return n == 0 ? 0 : t.left(n).toInt();
}

// Judges one key and not the resulting text, so 99 can still be typed; SaveConfColors brings such
// a number into range.
KeyFilterResult digitKey(int keyCode, const QString&)
{
    if (keyCode == kBackspace || (keyCode >= '0' && keyCode <= '9'))
        return {keyCode, 0};
    return {0, 1};
}

}  // namespace

// Builds the widgets without captions or values. DescColors and LoadConfColors use the pointers
// set here, so the page must be built before either runs.
QWidget* frmConf::buildColorsPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    lblColors_ = new QLabel(page);
    lblColors_->setObjectName(QStringLiteral("lblColors"));
    QFont bold = lblColors_->font();
    bold.setBold(true);
    lblColors_->setFont(bold);
    column->addWidget(lblColors_);

    std::array<QGridLayout*, 4> frames {};
    for (int f = 0; f < 4; ++f) {
        Frame1_[size_t(f)] = new QGroupBox(page);
        Frame1_[size_t(f)]->setObjectName(QStringLiteral("Frame1(%1)").arg(f));
        frames[size_t(f)] = new QGridLayout(Frame1_[size_t(f)]);
        frames[size_t(f)]->setColumnStretch(1, 1);
    }
    // The position in ColorItems is the index shared by Label1_, Label2_ and Label1_Click, so a
    // new or moved entry shifts all of them together. Its frame must lie in 0..3.
    for (int i = 0; i < int(ColorItems().size()); ++i) {
        const ColorItem& item = ColorItems()[size_t(i)];
        Label1_[size_t(i)] = swatchLabel(QStringLiteral("Label1(%1)").arg(i), Frame1_[size_t(item.frame)]);
        Label2_[size_t(i)] = new QLabel(Frame1_[size_t(item.frame)]);
        Label2_[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        QGridLayout* grid = frames[size_t(item.frame)];
        // An empty grid already reports one row, so the first colour lands in row 1 and each
        // further one below the last.
        const int row = grid->rowCount();
        grid->addWidget(Label1_[size_t(i)], row, 0);
        grid->addWidget(Label2_[size_t(i)], row, 1);
    }
    // Line thickness and stream font in the streams frame, the node font with
    // the nodes, the comment font with the comments.
    const int sizeFrame[] = {3, 2, 3, 1};
    // Index 0 is the line thickness, 1 the node font, 2 the stream font and 3 the comment font;
    // loading and saving rely on this order. For example, i = 1 puts the node font into frame
    // sizeFrame[1] = 2.
    for (int i = 0; i < 4; ++i) {
        QWidget* frame = Frame1_[size_t(sizeFrame[i])];
        Label3_[size_t(i)] = new QLabel(frame);
        Label3_[size_t(i)]->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        VScroll1_[size_t(i)] = addBar(Text1_[size_t(i)], QStringLiteral("Text1(%1)").arg(i),
                                      QStringLiteral("VScroll1(%1)").arg(i), true, false);
        // Box and bar become children of the same frame as their label, since that frame's grid
        // lays them out.
        Text1_[size_t(i)]->setParent(frame);
        VScroll1_[size_t(i)]->setParent(frame);
        QGridLayout* grid = frames[size_t(sizeFrame[i])];
        // The colours are already in the grid, so the size rows follow below them; frame 3 gets
        // the thickness first and the stream font under it.
        const int row = grid->rowCount();
        grid->addWidget(Label3_[size_t(i)], row, 1, Qt::AlignRight);
        grid->addLayout(barPair(Text1_[size_t(i)], VScroll1_[size_t(i)]), row, 2);
    }
    // The comment font may also be typed.
    Text1_[3]->setReadOnly(false);
    KeyFieldFilter::install(Text1_[3], digitKey);

    // Frames 0 and 1 share the left column one above the other, while 2 and 3 each span both rows
    // beside them.
    auto* grid = new QGridLayout;
    grid->addWidget(Frame1_[0], 0, 0);
    grid->addWidget(Frame1_[1], 1, 0);
    grid->addWidget(Frame1_[2], 0, 1, 2, 1);
    grid->addWidget(Frame1_[3], 0, 2, 2, 1);
    column->addLayout(grid);
    column->addStretch();
    return page;
}

QWidget* frmConf::buildTaskSizesPage()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    lblFonts_ = new QLabel(page);
    lblFonts_->setObjectName(QStringLiteral("lblFonts"));
    QFont bold = lblFonts_->font();
    bold.setBold(true);
    lblFonts_->setFont(bold);
    column->addWidget(lblFonts_);

    fraThick_ = new QGroupBox(page);
    fraThick_->setObjectName(QStringLiteral("fraThick"));
    auto* thick = new QGridLayout(fraThick_);
    lblThick_ = new QLabel(fraThick_);
    lblThick_->setObjectName(QStringLiteral("lblThick(0)"));
    vsbThick_ = addBar(txtThick_, QStringLiteral("txtThick(0)"), QStringLiteral("vsbThick(0)"), true, false);
    txtThick_->setParent(fraThick_);
    vsbThick_->setParent(fraThick_);
    thick->addWidget(lblThick_, 0, 0);
    thick->addLayout(barPair(txtThick_, vsbThick_), 0, 1);
    thick->setColumnStretch(0, 1);

    fraFonts_ = new QGroupBox(page);
    fraFonts_->setObjectName(QStringLiteral("fraFonts"));
    auto* fonts = new QGridLayout(fraFonts_);
    // The order here is stream, node, comment, which differs from the colours page, where the node
    // font comes before the stream font.
    for (int i = 0; i < 3; ++i) {
        lblFont_[size_t(i)] = new QLabel(fraFonts_);
        lblFont_[size_t(i)]->setObjectName(QStringLiteral("lblFont(%1)").arg(i));
        vsbFont_[size_t(i)] = addBar(txtFont_[size_t(i)], QStringLiteral("txtFont(%1)").arg(i),
                                     QStringLiteral("vsbFont(%1)").arg(i), true, false);
        txtFont_[size_t(i)]->setParent(fraFonts_);
        vsbFont_[size_t(i)]->setParent(fraFonts_);
        fonts->addWidget(lblFont_[size_t(i)], i, 0);
        fonts->addLayout(barPair(txtFont_[size_t(i)], vsbFont_[size_t(i)]), i, 1);
    }
    fonts->setColumnStretch(0, 1);

    auto* row = new QHBoxLayout;
    // Top alignment keeps each group at its own height, so the single thickness row is not
    // stretched to match the three font rows.
    row->addWidget(fraThick_, 0, Qt::AlignTop);
    row->addWidget(fraFonts_, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch();
    return page;
}

// Sets texts only and leaves colours and numbers alone, so it can run again on a built page.
void frmConf::DescColors()
{
    lblColors_->setText(GetText(943) + QStringLiteral(" (VORAN.CFG)"));
    const int frameTexts[] = {308, 692, 693, 877};
    for (int f = 0; f < 4; ++f)
        Frame1_[size_t(f)]->setTitle(GetText(frameTexts[f]));
    for (int i = 0; i < int(ColorItems().size()); ++i)
        Label2_[size_t(i)]->setText(GetText(ColorItems()[size_t(i)].captionText));
    Label3_[0]->setText(GetText(306));
    for (int i = 1; i < 4; ++i)
        Label3_[size_t(i)]->setText(GetText(307));
}

// The heading names the session's file, as these sizes are loaded and saved through session_,
// whereas the colours page names VORAN.CFG.
void frmConf::DescTaskSizes()
{
    lblFonts_->setText(GetText(1603) + QStringLiteral(" (") + session_.fileName() + u')');
    fraThick_->setTitle(GetText(306));
    lblThick_->setText(GetText(877));
    fraFonts_->setTitle(GetText(307));
    // The same texts title frames 3, 2 and 1 of the colours page; their order must follow the
    // stream, node, comment order of lblFont_.
    const int fontTexts[] = {877, 693, 692};
    for (int i = 0; i < 3; ++i)
        lblFont_[size_t(i)]->setText(GetText(fontTexts[i]));
}

void frmConf::LoadConfColors()
{
    for (int i = 0; i < int(ColorItems().size()); ++i)
        paintSwatch(Label1_[size_t(i)], gCfg.*(ColorItems()[size_t(i)].field));
    // Colours come straight from gCfg, but the sizes come through the session, by a different call
    // from the one the sizes page uses.
    const TaskSizes s = session_.loadColorPageSizes();
    SetSettingsBar(VScroll1_[0], {1, 3, s.SThick});
    SetSettingsBar(VScroll1_[1], {1, 5, s.FNode});
    SetSettingsBar(VScroll1_[2], {1, 5, s.FStrm});
    SetSettingsBar(VScroll1_[3], {1, 5, s.FCom});
}

void frmConf::Label1_Click(int index)
{
    if (index < 0 || index >= int(ColorItems().size()))
        return;
    WinColor TypeCFG::*field = ColorItems()[size_t(index)].field;
    // ColorValue and ColorCaption carry the colour and its name to the dialog, and ColorValue
    // brings the choice back. The configured field itself stays untouched until the dialog is
    // accepted.
    gCfg.ColorValue = gCfg.*field;
    gCfg.ColorCaption = Label2_[size_t(index)]->text();
    if (!ShowAnsweringForm(QStringLiteral("frmColor")))
        return;
    gCfg.*field = gCfg.ColorValue;
    paintSwatch(Label1_[size_t(index)], gCfg.ColorValue);
}

// An empty comment box reads as 0 and is saved as 1, and a typed 9 is saved as 5.
bool frmConf::SaveConfColors()
{
    // The typed comment font counts within its range.
    const int comment = std::clamp(wholeNumber(Text1_[3]->text()), 1, 5);
    // The values go by position: thickness, node font, stream font, comment font.
    return session_.saveColors({wholeNumber(Text1_[0]->text()), wholeNumber(Text1_[1]->text()),
                                wholeNumber(Text1_[2]->text()), comment});
}

void frmConf::LoadConfFontAndLines()
{
    const TaskSizes s = session_.loadTaskPageSizes();
    // Fonts run from 1 to 5 and the line thickness from 1 to 3, the same ranges as on the colours
    // page.
    SetSettingsBar(vsbFont_[0], {1, 5, s.FStrm});
    SetSettingsBar(vsbFont_[1], {1, 5, s.FNode});
    SetSettingsBar(vsbFont_[2], {1, 5, s.FCom});
    SetSettingsBar(vsbThick_, {1, 3, s.SThick});
}

bool frmConf::SaveConfFontsAndLines()
{
    // The indexes 1, 0, 2 are deliberate: the session takes node before stream, while the page
    // shows stream before node. Putting them in rising order would swap the two fonts.
    return session_.saveTaskSizes({wholeNumber(txtThick_->text()), wholeNumber(txtFont_[1]->text()),
                                   wholeNumber(txtFont_[0]->text()), wholeNumber(txtFont_[2]->text())});
}

}  // namespace voran
