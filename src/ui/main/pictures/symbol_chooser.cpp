/*
 * Lets the user choose an equipment symbol from a list and shows it in three frames of different
 * proportions. A list click records the drawing once, and the preview widget replays that
 * recording at each paint without drawing the symbol anew. Each row carries its symbol number as
 * item data, with 0 for the "none" item. The choice comes in and goes out through gEdit.Code and
 * gEdit.Kind, which must be set before the dialog is made.
 */
#include "ui/main/pictures/symbol_chooser.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/list_controls.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/symbols/equipment_symbols.h"
#include "ui/main/symbols/symbol_surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 172;
const QColor kWindowColour(237, 244, 214);
const QColor kListColour(192, 255, 255);
const WinColor kFrameColour = WinRgb(0, 0, 255);

// The window's drawing surface beside the list: it shows the recorded
// figures of the last list click.
class PreviewSurface : public QWidget {
public:
    // Keeps a reference and no copy, so a new recording shows at the next paint. The canvas must
    // exist for as long as the widget can be painted.
    PreviewSurface(const RecordingCanvas& figures, QWidget* parent) : QWidget(parent), figures_(figures)
    {
        // The same size as the recording made in frmPict, so the figures need no scaling.
        setFixedSize(160, 370);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PainterCanvas canvas(p);
        figures_.replayOn(canvas);
    }

private:
    const RecordingCanvas& figures_;
};

}  // namespace

// An upright, a nearly square and a flat frame. QRectF takes width and height, while the drawing
// calls in ListClick() take right and bottom edges: the first frame runs from 48 to 48 + 49 = 97
// across.
const QRectF frmPict::kPreviewFrames[3] = {QRectF(48, 8, 49, 137), QRectF(8, 232, 137, 129),
                                           QRectF(8, 168, 137, 49)};

frmPict::frmPict(QWidget* parent) : FormBase(QStringLiteral("frmPict"), parent), preview_(QSizeF(160, 370))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, kWindowColour);
    setPalette(back);

    lblImage_ = new QLabel(this);
    lblImage_->setObjectName(QStringLiteral("lblImage"));
    lblDesc_ = new QLabel(this);
    lblDesc_->setObjectName(QStringLiteral("lblDesc"));
    for (QLabel* label : {lblImage_, lblDesc_}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    lstImage_ = new QListWidget(this);
    lstImage_->setObjectName(QStringLiteral("lstImage"));
    QPalette listPalette = lstImage_->palette();
    listPalette.setColor(QPalette::Base, kListColour);
    lstImage_->setPalette(listPalette);
    pctPreview_ = new PreviewSurface(preview_, this);
    pctPreview_->setObjectName(QStringLiteral("pctPreview"));

    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    const auto button = [pctButtons](const char* name) {
        auto* b = new QPushButton(pctButtons);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(73, 57);
        return b;
    };
    cmdOK_ = button("cmdOK");
    cmdClose_ = button("cmdClose");
    cmdHelp_ = button("cmdHelp");
    cmdOK_->setDefault(true);
    auto* buttons = new QVBoxLayout(pctButtons);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdClose_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(lblImage_);
    listColumn->addWidget(lstImage_, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(lblDesc_);
    previewColumn->addWidget(pctPreview_);
    previewColumn->addStretch(1);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(listColumn, 1);
    outer->addLayout(previewColumn);
    outer->addWidget(pctButtons);
    setFixedSize(658, 434);

    connect(lstImage_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListClick();
    });
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = lstImage_->currentItem();
        gEdit.Code = item ? item->text() : QString();
        ListWidgetControl list(lstImage_);
        // The number is found through the row that bears the chosen text; it becomes 0 for the
        // "none" item and when no row is found.
        const int position = FindListItem(gEdit.Code, list);
        gEdit.Kind = position >= 0 ? list.itemData(position) : 0;
        accept();
    });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

    FillImag();
    // Row 0 is the "none" item, so more than one row means that there is a symbol to preselect.
    if (lstImage_->count() > 1) {
        ListWidgetControl list(lstImage_);
        int position = 1;
        // Without a number the symbol is looked up by name, otherwise by number, and the other
        // field is then set from the row found, so both name the same symbol.
        if (gEdit.Kind <= 0) {
            const int found = FindListItem(gEdit.Code, list);
            // Row 0 is not accepted, so a caller without a symbol starts at the first real one,
            // row 1.
            if (found >= 1)
                position = found;
            gEdit.Kind = list.itemData(position);
        } else {
            const int found = FindListItemData(QString::number(gEdit.Kind), list);
            if (found >= 1)
                position = found;
            gEdit.Code = list.itemText(position);
        }
        // An unchanged row sends no signal, so the preview is then drawn by a direct call.
        if (lstImage_->currentRow() == position)
            ListClick();
        else
            lstImage_->setCurrentRow(position);
    }
    LoadForm(kHelpContext);
}

void frmPict::DescForm()
{
    setWindowTitle(GetText(2348));
    lblImage_->setText(GetText(2156));
    lblDesc_->setText(GetText(2347));
    lblDesc_->setToolTip(GetText(2159));
    lstImage_->setToolTip(GetText(1789));
    cmdClose_->setText(GetText(183));
    cmdClose_->setToolTip(GetText(577));
    cmdHelp_->setText(GetText(643));
    cmdHelp_->setToolTip(GetText(1460));
    cmdOK_->setText(CommonOkCaption());
    cmdOK_->setToolTip(GetText(2165));
}

// The OK handler sets both fields before accept() leads here, so they survive; any other way of
// closing empties them together.
void frmPict::done(int result)
{
    // Closed without OK: no choice.
    if (result != QDialog::Accepted) {
        gEdit.Code.clear();
        gEdit.Kind = 0;
    }
    FormBase::done(result);
}

// Puts the "none" item first and the named symbols after it. Column 1 of the table holds the name
// and column 0 the number.
void frmPict::FillImag()
{
    Table2D<QString> symbols;
    ListEquipmentSymbols(symbols);
    // Sorted before filling, because the rows are added in table order.
    SortArray2DByColumn(1, symbols, 1);
    // Keeps ListClick() from running while the rows have no numbers yet; the constructor selects a
    // row afterwards.
    const QSignalBlocker block(lstImage_);
    lstImage_->clear();
    ListWidgetControl list(lstImage_);
    list.addItem(NoneChooserItem());
    list.setItemData(0, 0);
    for (int r = 0; r <= symbols.Upper1(); ++r) {
        const QString name = symbols(r, 1);
        if (name.isEmpty())
            continue;
        const int index = list.addItem(name);
        // Uses the index returned by addItem(), as it differs from r: the "none" item shifts it by
        // one, and each symbol without a name shifts it back.
        list.setItemData(index, symbols(r, 0).trimmed().toInt());
    }
}

// Records the preview of the selected row anew. For the "none" item only the background is
// recorded, which leaves the preview blank.
void frmPict::ListClick()
{
    QListWidgetItem* item = lstImage_->currentItem();
    if (!item)
        return;
    chosenName_ = item->text();
    chosenNumber_ = item->data(Qt::UserRole).toInt();
    preview_.reset();
    const WinColor back = QColorToWin(kWindowColour);
    // Recorded first, so that the replay paints the background beneath the symbols.
    preview_.clear(back);
    if (!IsNoneChooserItem(chosenName_)) {
        SymbolSurface surface(preview_, back);
        surface.pen = SymbolPen{};
        // The same symbol is drawn into each frame, so the user sees how it looks when stretched
        // upright, nearly square and flat.
        for (const QRectF& r : kPreviewFrames)
            DrawEquipmentSymbol(&surface, chosenNumber_, float(r.left()), float(r.top()), float(r.right()),
                                float(r.bottom()), 0);
        // A second loop, so that the dotted frames lie over all the symbols and are not covered by
        // them.
        for (const QRectF& r : kPreviewFrames)
            preview_.box(PixelRect{r.left(), r.top(), r.right(), r.bottom()}, Stroke{kFrameColour, 1, LineStyle::Dot},
                         Fill{});
    }
    // Only schedules a repaint; the recording is complete by the time the widget replays it.
    pctPreview_->update();
}

}  // namespace voran
