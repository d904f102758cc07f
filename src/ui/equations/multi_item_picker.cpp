/*
 * Offers the items of one kind as a check-box list and joins the ticked ones into a single text.
 * load reads the kind from gSelection, fetches and sorts the table, and lets FillListbox make the
 * lines; rowOfLine_ links each line to its table row, because filtering can leave rows out.
 * Ticking a tag goes through lstCheck_Click, which may add the unit to table_, and cmdOK_Click
 * later reads names and units from there. MultiSelectionAnswer writes the text, which goes back
 * through gSelection.Text together with gCancelled.
 */
#include "ui/equations/multi_item_picker.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "history/history.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kHelpContext = 181;

// Rounds to the nearest pixel: 4575 twips give (4575 + 7) / 15 = 305.
int toPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// These kinds also share the prefix "S" in the answer, whichever of the two was asked for.
bool IsStreamKind(PickCode kind)
{
    return kind == PickCode::MF || kind == PickCode::HF;
}

bool IsVariableKind(PickCode kind)
{
    for (const PickCode k : {PickCode::T, PickCode::P, PickCode::X, PickCode::EPS, PickCode::V})
        if (kind == k)
            return true;
    return false;
}

// The kinds whose list shows only the measured items.
bool ListsMeasuredOnly(PickCode kind) { return IsStreamKind(kind) || IsVariableKind(kind); }

// The entries of a list once each, letter case ignored, empty ones left out.
QStringList Distinct(const QStringList& entries)
{
    // The first spelling and the order are kept: "Tag1", "", "TAG1", "b" become "Tag1", "b".
    QStringList out;
    for (const QString& e : entries)
        if (!e.isEmpty() && !out.contains(e, Qt::CaseInsensitive))
            out.append(e);
    return out;
}

StringTable ItemTable(PickCode kind, const QString& sourceId)
{
    if (kind == PickCode::MF)
        return ListMaterialStreams(false);
    if (kind == PickCode::HF)
        return ListHeatStreams();
    if (IsVariableKind(kind))
        return ListVariablesOfKind(KindOfPickCode(kind));
    if (kind == PickCode::MTAG)
        return ListCachedSourceTags(sourceId);
    if (kind == PickCode::TCH)
        return ListTypeChangeItems();
    // A kind without a list gets an empty table, so load reports an empty list instead of failing.
    return EmptyStringTable(2);
}

bool IsMeasured(PickCode kind, const QString& name)
{
    const Kind items = KindOfPickCode(kind);
    const int item = FindVariableIndex(items, name);
    // Only a positive index counts as found, and the measurement text is asked for only then. A
    // text starting with "M" or "m" marks the item as measured.
    return item > 0 && GetMeasurementText(items, item).left(1).toUpper() == QLatin1String("M");
}

}  // namespace

QString MultiSelectionAnswer(PickCode kind, const QString& sourceId, const QStringList& items,
                             const QStringList& units)
{
    const QStringList chosen = Distinct(items);
    // No usable item gives an empty text even if units were passed; cmdOK_Click reads that as a
    // cancel.
    if (chosen.isEmpty())
        return QString();
    // Tags and units are made distinct separately, so the two lists need not match by position:
    // tags a and b of source Q, both in bar, give "[Q]:[a;b]:[bar]".
    if (kind == PickCode::MTAG)
        return u'[' + sourceId + QStringLiteral("]:[") + chosen.join(u';') + QStringLiteral("]:[")
            + Distinct(units).join(u';') + u']';
    if (kind == PickCode::TCH)
        return chosen.join(u';');
    // Each item becomes a complete reference of its own: streams F1 and F2 give "[S<F1>];[S<F2>]".
    const QString prefix = u'[' + (IsStreamKind(kind) ? QStringLiteral("S") : PickCodeText(kind)) + u'<';
    QStringList references;
    for (const QString& item : chosen)
        references.append(prefix + item + QStringLiteral(">]"));
    return references.join(u';');
}

frmSelec2::frmSelec2(QWidget* parent) : FormBase(QStringLiteral("frmSelec2"), parent)
{
    setWindowTitle(QStringLiteral("Select items:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lstCheck_ = new QListWidget(this);
    lstCheck_->setObjectName(QStringLiteral("lstCheck"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    lstCheck_->setFont(mono);
    lstCheck_->setSelectionMode(QAbstractItemView::SingleSelection);
    // itemChanged reports changes of text as well as of the check state, so code that alters lines
    // must set filling_ meanwhile.
    connect(lstCheck_, &QListWidget::itemChanged, this, &frmSelec2::lstCheck_Click);
    cmdOK_ = new QPushButton(this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    // Without this a dialog button can become the default by itself and Enter in the list would
    // press it.
    cmdOK_->setAutoDefault(false);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    connect(cmdOK_, &QPushButton::clicked, this, &frmSelec2::cmdOK_Click);
    // Leads to the override below, which also clears the answer.
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSelec2::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(lstCheck_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addSpacing(12);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setMinimumSize(toPixels(4575), toPixels(2230));
}

bool frmSelec2::load()
{
    gCancelled = true;
    // Removes the text of an earlier selection, so an empty list cannot leave an old answer
    // behind.
    gSelection.Text.clear();
    kind_ = gSelection.Code;
    sourceId_ = kind_ == PickCode::MTAG ? gSelection.Id : QString();
    messages().setBusy(true);
    table_ = ItemTable(kind_, sourceId_);
    // Tags keep the order in which the source lists them. Sorting has to come before FillListbox,
    // because rowOfLine_ stores row numbers that a later sort would make wrong.
    if (kind_ != PickCode::MTAG && !IsEmptyTable(table_))
        SortArray2DByColumn(0, table_, 0);
    FillListbox();
    LoadForm(kHelpContext);
    messages().setBusy(false);
    // Counts lines and not table rows: a table with rows can still yield no line when none of its
    // items is measured.
    if (lstCheck_->count() == 0) {
        lstCheck_->hide();
        ShowError(GetText(1174), windowTitle() + u':');
        return false;
    }
    sizeToList();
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
    if (kind_ == PickCode::MF)
        setWindowTitle(GetText(1575));
    else if (kind_ == PickCode::HF)
        setWindowTitle(GetText(71));
    else if (kind_ == PickCode::MTAG)
        setWindowTitle(GetText(1157) + QStringLiteral(" \"") + sourceId_ + QStringLiteral("\": ") + GetText(1337));
    else if (kind_ == PickCode::TCH)
        setWindowTitle(QStringLiteral("Set type N in the original task:"));
    else {
        // Text numbers for the variable kinds; a kind not found here keeps the title set by the
        // constructor.
        const std::pair<PickCode, int> captions[] = {
            {PickCode::T, 244}, {PickCode::P, 867}, {PickCode::X, 873}, {PickCode::EPS, 869}, {PickCode::V, 270}};
        for (const auto& [kind, text] : captions)
            if (kind_ == kind)
                setWindowTitle(GetText(text));
    }
    cmdOK_->setToolTip(GetText(1831));
}

QString frmSelec2::padded(const QString& item) const
{
    return item.leftJustified(width_, u' ');
}

void frmSelec2::FillListbox()
{
    // Setting the check state of a new line emits itemChanged. The flag keeps lstCheck_Click from
    // handling lines that have no entry in rowOfLine_ yet.
    filling_ = true;
    lstCheck_->clear();
    rowOfLine_.clear();
    const int rows = ItemRowCount(table_);
    width_ = 0;
    for (int r = 0; r < rows; ++r) {
        // The name is cleaned in the table itself, cut at the first NUL and then trimmed, so the
        // measured check, the display and the answer all use the same text.
        QString& item = table_(r, 0);
        const int nul = item.indexOf(QChar(0));
        if (nul >= 0)
            item.truncate(nul);
        item = item.trimmed();
        width_ = std::max(width_, static_cast<int>(item.size()));
    }
    // No rows, or only blank names: no line is made and load reports the empty list. The flag must
    // be reset on this way out too, or ticks would be ignored afterwards.
    if (width_ == 0) {
        filling_ = false;
        return;
    }
    // Short names get a wider column: 8 becomes 18, while 25 stays 25.
    if (width_ < 20)
        width_ += 10;
    const bool measuredOnly = ListsMeasuredOnly(kind_);
    for (int r = 0; r < rows; ++r) {
        const QString& item = table_(r, 0);
        if (measuredOnly && !IsMeasured(kind_, item))
            continue;
        auto* line = new QListWidgetItem(padded(item) + QStringLiteral("  ") + table_(r, 1), lstCheck_);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
        rowOfLine_.append(r);
    }
    filling_ = false;
}

void frmSelec2::lstCheck_Click(QListWidgetItem* line)
{
    // Only tags change their text when ticked; the other kinds already show all they have.
    if (filling_ || kind_ != PickCode::MTAG)
        return;
    const int r = rowOfLine_.value(lstCheck_->row(line), -1);
    if (r < 0)
        return;
    const QString tag = table_(r, 0);
    QString text = tag;
    if (line->checkState() == Qt::Checked) {
        const SelectionSources& source = selectionSources();
        QString value;
        // The value is optional at two points: the source function may not be installed, and it
        // may have no value for the tag. The line then shows the unit alone. A value of 12.34567
        // appears as 12.346.
        if (source.tagValue)
            if (const std::optional<double> v = source.tagValue(sourceId_, tag))
                value = QString::number(RoundToDecimals(*v, 3), 'g', 15);
        // The unit is stored in the table, which puts it into the answer and saves asking again at
        // the next tick. An empty result is asked for again.
        if (table_(r, 1).isEmpty() && source.tagUnit)
            table_(r, 1) = NormalizeUnitText(source.tagUnit(sourceId_, tag));
        text = padded(tag) + QStringLiteral("  ") + table_(r, 1) + u' ' + value;
    }
    // setText emits itemChanged and would call this method again without the flag.
    filling_ = true;
    line->setText(text);
    filling_ = false;
}

void frmSelec2::cmdOK_Click()
{
    QStringList items;
    QStringList units;
    for (int i = 0; i < lstCheck_->count(); ++i) {
        if (lstCheck_->item(i)->checkState() != Qt::Checked)
            continue;
        // The names come from the table and not from the line, whose text also holds padding, unit
        // and value.
        const int r = rowOfLine_[i];
        items.append(table_(r, 0));
        units.append(table_(r, 1).trimmed());
    }
    gSelection.Text = MultiSelectionAnswer(kind_, sourceId_, items, units);
    // OK with nothing ticked closes the window but counts as a cancel.
    gCancelled = gSelection.Text.isEmpty();
    FormBase::accept();
}

void frmSelec2::reject()
{
    // The text is cleared before the dialog closes, so the caller never finds a text beside a set
    // gCancelled.
    gSelection.Text.clear();
    gCancelled = true;
    FormBase::reject();
}

void frmSelec2::sizeToList()
{
    int longest = 0;
    for (int i = 0; i < lstCheck_->count(); ++i)
        longest = std::max(longest, static_cast<int>(lstCheck_->item(i)->text().size()));
    // Room for the check box, and for the value that a ticked tag shows.
    const int columns = longest + (kind_ == PickCode::MTAG ? 16 : 4);
    // In a fixed-pitch font one character stands for all: a longest tag line of 40 characters
    // gives 40 + 16 = 56 columns, plus 60 pixels.
    const int width = lstCheck_->fontMetrics().horizontalAdvance(QString(columns, u'0')) + 60;
    // Up to 17 rows the list shows them all; a longer one grows the window
    // once, at most to the screen less a margin, and scrolls.
    const int rows = lstCheck_->count();
    const int rowHeight = std::max(lstCheck_->sizeHintForRow(0), 1);
    // The height needed besides the rows: margins, spacing, the button row and the list's frame.
    const int chrome = layout()->contentsMargins().top() + layout()->contentsMargins().bottom() + layout()->spacing()
        + cmdOK_->sizeHint().height() + 2 * lstCheck_->frameWidth() + 4;
    // Short lists still get room for six rows, so 2 rows of 18 pixels count as 108.
    int height = rowHeight * std::max(rows, 6) + chrome;
    if (rows > 17) {
        const QScreen* screen = QApplication::primaryScreen();
        const int most = screen ? screen->availableGeometry().height() - toPixels(2800) : height;
        // The cap never goes below the minimum height. Without a screen, most equals the height
        // and nothing is cut.
        height = std::min(height, std::max(most, minimumHeight()));
    }
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
}

void ShowMultiSelection()
{
    // An open modal dialog comes first as parent, so the picker stands over the window that asked
    // for it; the main window is the fallback.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(kMainWindowName))
                parent = w;
    frmSelec2 form(parent);
    form.run();
}

}  // namespace voran
