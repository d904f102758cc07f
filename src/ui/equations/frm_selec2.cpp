/*
 * Lets the user tick several items of one kind and turns the ticks into one answer text.
 * ShowMultiSelection creates the dialog, and run shows it only if load found lines. load copies
 * the request out of gSelection, builds the items and their lines, and stores with each line its
 * row in items_; cmdOK_Click follows those rows back to names and units. The outcome leaves
 * through the globals gSelection.Text and gCancelled, so gSelection must be filled before the
 * dialog opens.
 */
#include "ui/equations/frm_selec2.h"

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "taskfile/dialog_requests.h"
#include "ui/equations/selection/multi_selection.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel for lengths that are not negative: 2230 twips give (2230 + 7) / 15 =
// 149, where plain division would give 148.
int toPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace

frmSelec2::frmSelec2(QWidget* parent) : FormBase(QStringLiteral("frmSelec2"), parent)
{
    setWindowTitle(QStringLiteral("Select items:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lstCheck_ = new QListWidget(this);
    lstCheck_->setObjectName(QStringLiteral("lstCheck"));
    // Items and texts stand in columns.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamilies({QStringLiteral("Courier New"), mono.family()});
    lstCheck_->setFont(mono);
    auto* cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelec2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelec2::cmdCancel_Click);
    // A double-click ticks or clears the line.
    connect(lstCheck_, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCheck_);
    layout->addLayout(buttons);
    setMinimumSize(toPixels(4575), toPixels(2230));
}

bool frmSelec2::load()
{
    // Set first, so that every way out other than OK with an answer counts as cancelled.
    gCancelled = true;
    kind_ = gSelection.Kind;
    source_ = gSelection.Id;
    messages().setBusy(true);
    items_ = MultiSelectionItems(kind_, source_);
    const QList<MultiSelectionLine> lines = MultiSelectionLines(kind_, items_);
    for (const MultiSelectionLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, lstCheck_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        // cmdOK_Click finds name and unit by this row, so the displayed text never has to be taken
        // apart again.
        item->setData(Qt::UserRole, line.row);
    }
    LoadForm(0);
    messages().setBusy(false);
    if (lines.isEmpty()) {
        ShowError(GetText(1174), windowTitle() + u':');
        return false;
    }
    // The window fits the lines; long lists make it taller, up to the
    // screen less a margin.
    int height = minimumHeight();
    if (lines.size() > 17) {
        // From 18 lines on, each line beyond 15 adds 18 pixels: 20 lines add 18 * 5 = 90 to the
        // minimum height of 149.
        height += toPixels(270) * int(lines.size() - 15);
        if (const QScreen* s = screen())
            height = std::min(height, s->availableGeometry().height() - toPixels(2800));
    }
    // The early return above guarantees a first line. Its length alone, plus eight characters,
    // sets the width.
    const int chars = int(lines.first().text.size());
    const int width = lstCheck_->fontMetrics().horizontalAdvance(QString(chars + 8, u'M'));
    // On a low screen the cap can fall below the minimum height, so the minimum is applied last.
    resize(std::max(minimumWidth(), width), std::max(height, minimumHeight()));
    lstCheck_->setFocus();
    return true;
}

void frmSelec2::run()
{
    if (load())
        exec();
}

void frmSelec2::DescForm()
{
    const QString caption = MultiSelectionCaption(kind_, source_);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    findChild<QPushButton*>(QStringLiteral("cmdOK"))->setToolTip(GetText(1831));
}

void frmSelec2::cmdOK_Click()
{
    QStringList items;
    QStringList units;
    for (int i = 0; i < lstCheck_->count(); ++i) {
        const QListWidgetItem* line = lstCheck_->item(i);
        if (line->checkState() != Qt::Checked)
            continue;
        const int row = line->data(Qt::UserRole).toInt();
        // Only the part before the first NUL character is the name; a cell without one is taken
        // whole.
        items.append(items_.At(row, 0).section(QChar(0), 0, 0));
        units.append(items_.At(row, 1));
    }
    gSelection.Text = MultiSelectionAnswer(kind_, source_, items, units);
    // An empty answer counts as cancelled although the dialog is accepted, so callers must test
    // gCancelled and not how the dialog closed.
    gCancelled = gSelection.Text.isEmpty();
    accept();
}

void frmSelec2::cmdCancel_Click()
{
    gSelection.Text.clear();
    gCancelled = true;
    reject();
}

void ShowMultiSelection()
{
    frmSelec2 form(MainWindowWidget());
    form.run();
}

}  // namespace voran
