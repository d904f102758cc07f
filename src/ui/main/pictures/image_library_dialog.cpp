/*
 * Runs the picture library window: a list, a preview and, for administration, loading, storing and
 * deleting. The current record ties these together: a list click or a file load fills it, and
 * saving writes it with the name and description from the edit boxes. After a store or delete the
 * list is refilled silently and a row is selected again, which reloads the record and the preview.
 * The mode is fixed in the constructor, so gEdit must be set before the dialog is made; the choice
 * is read from gEdit.Code after it closes.
 */
#include "ui/main/pictures/image_library_dialog.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "equations/equations.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/list_controls.h"
#include "ui/main/permissions.h"
#include "ui/main/window_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kAdministrationHelp = 138;
constexpr int kChoosingHelp = 139;
// Both sizes are taken at 15 twips per pixel: 1095 / 15 = 73 and 855 / 15 = 57.
constexpr int kButtonWidth = 73;   // 1095 twips
constexpr int kButtonHeight = 57;  // 855 twips

const QString kCrLf = QStringLiteral("\r\n");
const QColor kListColour(192, 255, 255);
const QColor kEditButtonColour(255, 224, 192);

QLabel* boldLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPushButton* barButton(const char* name, QWidget* parent, bool coloured)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    if (coloured) {
        QPalette p = button->palette();
        p.setColor(QPalette::Button, kEditButtonColour);
        button->setPalette(p);
    }
    return button;
}

}  // namespace

// The word between the brackets comes from the message texts, so the item is recognised by its
// brackets and not by its wording.
QString NoneChooserItem()
{
    return QStringLiteral("<") + GetText(2203) + QStringLiteral(">");
}

bool IsNoneChooserItem(const QString& text)
{
    // Blanks around the text are ignored, and "<>" with nothing inside counts too. Save() refuses
    // such names, since a picture stored under one would be taken for the "none" item.
    const QString t = text.trimmed();
    return t.size() >= 2 && t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'));
}

// ---- PicturePreview ----------------------------------------------------------

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 80);
}

void PicturePreview::setPicture(const QImage& image, QSize pixels)
{
    // The picture and its size are kept apart: the size, which comes from the record, sets the
    // proportions of the box, and the image is stretched into it whatever its own size is.
    image_ = image;
    pixels_ = pixels;
    update();
}

// Starts from 95 % of the free width and changes to 95 % of the free height when the picture is
// too high for that. In a widget of 202 x 102 the area is 200 x 100; a square picture has r = 1
// against 0.5, so it becomes 95 x 95 at (53, 3) after the fractions are cut.
QRect PicturePreview::pictureRect() const
{
    // Leaves out one pixel on each side for the frame that paintEvent() draws.
    const QRect area = rect().adjusted(1, 1, -1, -1);
    // Guards the divisions below against a width of 0 and an empty area.
    if (pixels_.width() <= 0 || pixels_.height() <= 0 || area.isEmpty())
        return area;
    const double w = area.width(), h = area.height();
    const double r = double(pixels_.height()) / pixels_.width();
    double width = 0.95 * w, height = 0.95 * w * r;
    if (r > h / w) {
        height = 0.95 * h;
        width = 0.95 * h / r;
    }
    return QRect(int(area.left() + (w - width) / 2), int(area.top() + (h - height) / 2), int(width), int(height));
}

void PicturePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // With a pen one pixel wide drawRect() reaches one pixel further right and down than the
    // rectangle, so it is made smaller to keep the frame inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (image_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(pictureRect(), image_);
}

// ---- frmImag -------------------------------------------------------------

frmImag::frmImag(QWidget* parent) : FormBase(QStringLiteral("frmImag"), parent)
{
    // Administration is for the built-in administrator alone; anyone else
    // who reaches the library only chooses.
    choosing_ = gEdit.Kind != 0 || !IsBuiltInAdministrator();
    // Where the first file dialog starts; Load() then replaces it with the folder of the last
    // answer.
    fileFolder_ = gFolders.Root;
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAutoFillBackground(true);
    QPalette tip = palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    setPalette(tip);

    lblImage_ = boldLabel("lblImage", this);
    lblName_ = boldLabel("lblName", this);
    lblDesc_ = boldLabel("lblDesc", this);
    lstImage_ = new QListWidget(this);
    lstImage_->setObjectName(QStringLiteral("lstImage"));
    QPalette listPalette = lstImage_->palette();
    listPalette.setColor(QPalette::Base, kListColour);
    lstImage_->setPalette(listPalette);
    // At least 1800 twips wide, as the name box.
    lstImage_->setMinimumWidth(120);
    txtName_ = new QLineEdit(this);
    txtName_->setMinimumWidth(120);
    txtName_->setObjectName(QStringLiteral("txtName"));
    // QLineEdit also cuts text set by code to this length, which is why Load() has a long file
    // name shortened before it puts the name here.
    txtName_->setMaxLength(kImageIdLength);
    txtDesc_ = new QLineEdit(this);
    txtDesc_->setObjectName(QStringLiteral("txtDesc"));
    txtDesc_->setMaxLength(kImageDescriptionLength);
    KeyFieldFilter::install(txtName_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("NAME"), code); });
    KeyFieldFilter::install(txtDesc_, [](int code, const QString&) { return FilterKeyForField(QStringLiteral("DESC2"), code); });
    Image1_ = new PicturePreview(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    sbrHelp_ = new QStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setSizeGripEnabled(true);
    panel1_ = new QLabel(sbrHelp_);
    panel1_->setObjectName(QStringLiteral("Panels(1)"));
    sbrHelp_->addWidget(panel1_, 1);

    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    cmdClose_ = barButton("cmdClose", pctButtons, false);
    cmdLoad_ = barButton("cmdLoad", pctButtons, true);
    cmdSave_ = barButton("cmdSave", pctButtons, true);
    cmdDelete_ = barButton("cmdDelete", pctButtons, true);
    cmdOK_ = barButton("cmdOK", pctButtons, false);
    cmdHelp_ = barButton("cmdHelp", pctButtons, false);
    auto* buttons = new QVBoxLayout(pctButtons);
    buttons->setContentsMargins(4, 0, 4, 0);
    if (choosing_) {
        // Only OK, Close and Help are offered.
        txtName_->setEnabled(false);
        txtDesc_->setEnabled(false);
        // The editing buttons are hidden and also left out of the layout, so they take up no room.
        for (QPushButton* b : {cmdLoad_, cmdSave_, cmdDelete_})
            b->hide();
        buttons->addWidget(cmdOK_);
        buttons->addSpacing(20);
        buttons->addWidget(cmdClose_);
        buttons->addSpacing(20);
        buttons->addWidget(cmdHelp_);
        cmdOK_->setDefault(true);
    } else {
        cmdOK_->hide();
        buttons->addWidget(cmdClose_);
        buttons->addSpacing(20);
        buttons->addWidget(cmdLoad_);
        buttons->addWidget(cmdSave_);
        buttons->addWidget(cmdDelete_);
        buttons->addSpacing(20);
        buttons->addWidget(cmdHelp_);
    }
    buttons->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(lblImage_, 0, 0);
    grid->addWidget(lblName_, 0, 1);
    grid->addWidget(lblDesc_, 0, 2);
    grid->addWidget(lstImage_, 1, 0, 2, 1);
    grid->addWidget(txtName_, 1, 1);
    grid->addWidget(txtDesc_, 1, 2);
    grid->addWidget(Image1_, 2, 1, 1, 2);
    grid->setColumnStretch(0, 15);
    grid->setColumnStretch(1, 15);
    grid->setColumnStretch(2, 70);
    grid->setRowStretch(2, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(pctButtons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->addLayout(top, 1);
    outer->addWidget(sbrHelp_);
    setMinimumSize(600, 400);
    resize(643, 429);

    // The signal reports -1 when no row is current, and there is then no record to show.
    connect(lstImage_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListClick();
    });
    connect(cmdLoad_, &QPushButton::clicked, this, &frmImag::Load);
    connect(cmdSave_, &QPushButton::clicked, this, &frmImag::Save);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmImag::Delete);
    // Without a current row the code becomes empty although the dialog is accepted, which a caller
    // reading only gEdit.Code cannot tell from Close.
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = lstImage_->currentItem();
        gEdit.Code = item ? item->text() : QString();
        accept();
    });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

    panel1_->setText(GetText(11));
    // Filled after the signals are connected, so that the selection below can load its record and
    // preview through ListClick().
    FillImag();
    if (lstImage_->count() > 0) {
        int position = 0;
        if (choosing_) {
            ListWidgetControl list(lstImage_);
            // In choosing mode the name the caller passed in gEdit.Code is selected; one that is
            // not found gives a negative position and so the first row.
            position = std::max(FindListItem(gEdit.Code, list), 0);
        }
        Select(position);
    }
    LoadForm(choosing_ ? kChoosingHelp : kAdministrationHelp);
}

// Opens the database only to make sure that it is there and can be opened. It is closed at once
// because the library functions open it again for themselves.
bool frmImag::OpenLibrary()
{
    Db db;
    if (OpenImagesDatabase(db)) {
        db.close();
        return true;
    }
    const QString name = ImagesDatabaseName();
    ShowError(GetText(1834) + QStringLiteral(" - ") + name, name);
    return false;
}

void frmImag::DescForm()
{
    const QString file = QStringLiteral(" (") + ImagesDatabaseName() + QStringLiteral(")");
    setWindowTitle((choosing_ ? GetText(1789) + QStringLiteral(": ") + GetText(2155) : GetText(2158)) + file);
    lblImage_->setText(GetText(2156));
    lblName_->setText(GetText(2155));
    lblName_->setToolTip(GetText(2158));
    lblDesc_->setText(GetText(124));
    lblDesc_->setToolTip(GetText(2159));
    lstImage_->setToolTip(GetText(1789));
    // Pairs each button with its caption and the message number of its tooltip. A further button
    // needs an entry here, as barButton() gives it no text.
    const struct {
        QPushButton* button;
        QString caption;
        int tip;
    } captions[] = {{cmdClose_, GetText(183), 577},  {cmdLoad_, GetText(2164), 2161}, {cmdSave_, GetText(624), 2162},
                    {cmdDelete_, GetText(621), 2163}, {cmdHelp_, GetText(643), 1460}, {cmdOK_, CommonOkCaption(), 2165}};
    for (const auto& c : captions) {
        c.button->setText(c.caption);
        c.button->setToolTip(GetText(c.tip));
    }
}

// QDialog passes accept(), reject() and closing the window through here, so the choice is cleared
// in one place. The OK handler writes gEdit.Code before it calls accept(), and that value is kept.
void frmImag::done(int result)
{
    // Closed without OK: no choice.
    if (result != QDialog::Accepted)
        gEdit.Code.clear();
    messages().setBusy(false);
    FormBase::done(result);
}

// Leaves no record loaded, so the callers select a row afterwards or clear the preview themselves.
// The "none" item comes last and is therefore row 0 when the library is empty.
void frmImag::FillImag()
{
    // Drops the cached IDs, so that the list also shows changes made to the file by others.
    RefreshImageIds();
    // Holds back currentRowChanged until the function ends; otherwise clearing and filling could
    // run ListClick() on a half-built list.
    const QSignalBlocker block(lstImage_);
    lstImage_->clear();
    lstImage_->addItems(ImageIds());
    if (choosing_)
        lstImage_->addItem(NoneChooserItem());
}

void frmImag::Select(int position)
{
    if (position < 0 || position >= lstImage_->count())
        return;
    // setCurrentRow() sends no signal when the row is already current, so ListClick() is called
    // directly in that case. In the other case the signal calls it.
    if (lstImage_->currentRow() == position)
        ListClick();
    else
        lstImage_->setCurrentRow(position);
}

void frmImag::ShowCurrent(const QImage& image)
{
    Image1_->setPicture(image, QSize(current_.Width, current_.Height));
}

// Replaces the current record with the one of the selected row, so a loaded file that was not
// saved is lost. If the record cannot be read, the name stays with no bytes, and the preview shows
// only its frame.
void frmImag::ListClick()
{
    QListWidgetItem* item = lstImage_->currentItem();
    if (!item)
        return;
    current_ = ImageRecord{};
    current_.Id = item->text();
    txtName_->setText(current_.Id);
    txtDesc_->clear();
    if (IsNoneChooserItem(current_.Id)) {
        ShowCurrent(QImage());
        return;
    }
    if (ImagesDatabaseExists()) {
        ImageRecord record;
        if (ReadImageRecord(current_.Id, record)) {
            current_.Description = record.Description;
            current_.Width = record.Width;
            current_.Height = record.Height;
            current_.Bytes = record.Bytes;
        }
    }
    txtName_->setText(current_.Id);
    txtDesc_->setText(current_.Description);
    ShowCurrent(DecodePictureBytes(current_.Bytes));
}

// Lets a name of up to 16 characters pass unchanged; one of 17 opens the rename dialog. A blank
// answer counts as a refusal, just like a cancel.
bool frmImag::ShortenName(QString& name)
{
    if (name.size() <= kImageIdLength)
        return true;
    PrepareRename(NameList::I, 0);
    gNameDialog.Name = name;
    // Assumed before the dialog opens, so that closing it in a way that does not reset the flag
    // counts as a cancel.
    gCancelled = true;
    messages().showModal(QStringLiteral("frmRenam"));
    if (gCancelled)
        return false;
    name = gNameDialog.Name.trimmed();
    return !name.isEmpty();
}

// Brings a picture file into the current record without storing it; that is left to Save(). Until
// the image has been decoded, each early return leaves the current record and the edit boxes as
// they were.
void frmImag::Load()
{
    // The method is public, so the mode is checked here as well and not only by hiding the button.
    if (choosing_)
        return;
    // The file dialog answers in the task's own file block: the open
    // task keeps its name.
    const TaskFileSpec task = gTaskFile;
    const bool chosen = AskFileName(128, GetText(2154), GetText(626), fileFolder_,
                                    QStringLiteral("*.BMP;*.GIF;*.JPG"));
    const TaskFileSpec answer = gTaskFile;
    // Put back before the answer is looked at, so that a cancelled dialog restores the task's file
    // block too.
    gTaskFile = task;
    if (!chosen || answer.Name.isEmpty())
        return;
    fileFolder_ = answer.Folder;
    fileName_ = answer.Name;
    fileExtension_ = answer.Extension;
    QString name = fileName_;
    if (!ShortenName(name))
        return;
    // Uses the file's own name: shortening changes only the ID in the library, not the file to be
    // read.
    const QString path = paths::join(fileFolder_, fileName_ + fileExtension_);
    QByteArray bytes;
    const QImage image = InputImageFile(path, bytes) ? DecodePictureBytes(bytes) : QImage();
    if (image.isNull()) {
        MsgBox(GetText(406) + QStringLiteral(" '") + path + QStringLiteral("'"), MsgButtons::Ok,
               MsgIcon::Exclamation, windowTitle());
        return;
    }
    current_ = ImageRecord{};
    current_.Id = name;
    // Going to HIMETRIC and back with the same twips gives the image's own pixels again, as 100
    // pixels at 15 twips make about 2645.83 units and then 100. HimetricToPixels() takes and
    // returns the height before the width.
    const QSizeF himetric = PictureHimetricSize(image.size(), TwipsPerPixelX(), TwipsPerPixelY());
    HimetricToPixels(himetric.height(), himetric.width(), TwipsPerPixelX(), TwipsPerPixelY(), current_.Height,
                     current_.Width);
    current_.Bytes = bytes;
    txtName_->setText(name);
    txtDesc_->clear();
    ShowCurrent(image);
}

// Stores the current picture under the name in the edit box. A listed picture saved under a
// changed name becomes a second record, as the first one is not touched.
void frmImag::Save()
{
    if (choosing_)
        return;
    if (!ImagesDatabaseExists()) {
        Beep();
        return;
    }
    // Works on a copy, so a refused or failed save leaves the current record as it was.
    ImageRecord record = current_;
    record.Id = txtName_->text().trimmed();
    record.Description = txtDesc_->text().trimmed();
    // A record needs a name and a picture.
    if (record.Id.isEmpty() || IsNoneChooserItem(record.Id) || DecodePictureBytes(record.Bytes).isNull()) {
        Beep();
        return;
    }
    // Decides both the question to the user and whether the old record is deleted in the same
    // transaction.
    const bool exists = IsImageInLibrary(record.Id);
    if (exists) {
        const QString prompt = GetText(2155) + QLatin1Char(' ') + record.Id + QLatin1Char(' ') + GetText(426) + kCrLf +
                               GetText(892);
        if (MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, windowTitle()) != MsgAnswer::Yes)
            return;
    }
    // On failure the list and the edit boxes stay as they are, so the user can try again.
    if (!StoreImageRecord(record, exists))
        return;
    FillImag();
    ListWidgetControl list(lstImage_);
    // Refilling loses the selection, so the stored name is looked up again; if it is not found,
    // the first row is taken.
    Select(std::max(FindListItem(record.Id, list), 0));
}

// Deletes the picture of the selected row; a name typed in the edit box has no influence.
void frmImag::Delete()
{
    if (choosing_)
        return;
    const int position = lstImage_->currentRow();
    QListWidgetItem* item = lstImage_->currentItem();
    if (position < 0 || !item) {
        Beep();
        return;
    }
    const QString name = item->text();
    const QString prompt = GetText(2155) + QLatin1Char(' ') + name + QLatin1Char(':') + kCrLf + GetText(1012);
    if (MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, lblImage_->text() + QLatin1Char(':')) != MsgAnswer::Yes)
        return;
    if (!DeleteImageRecord(name)) {
        Beep();
        return;
    }
    // Cleared by hand because the refill runs no ListClick(); when the last picture has gone,
    // nothing else would empty the boxes.
    txtName_->clear();
    txtDesc_->clear();
    current_ = ImageRecord{};
    FillImag();
    if (lstImage_->count() == 0) {
        ShowCurrent(QImage());
        return;
    }
    // The next picture moves up into the deleted row and is selected. After the last of five,
    // position 4, four remain and min(4, 3) selects row 3.
    Select(std::min(position, lstImage_->count() - 1));
}

}  // namespace voran
