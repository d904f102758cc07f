// The source and tag panel of the import definition editor: the source list,
// the tag lists of the sources, the find box and the tag's current value in
// panel 3 of the status bar.
#include "exchange/ui/import_definition_editor.h"
#include "exchange/ui/source_list_lines.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "sources/sources.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/main/list_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace voran {

namespace {

// These are the two values importMode_ is compared with. While it is still empty, neither matches:
// cboCode_Click then leaves the grids alone and lvwTag_DblClick refuses the pick.
const QString kRateKind = QStringLiteral("IMP");
const QString kConcKind = QStringLiteral("IMPC");
// The tag column is this much narrower than the tag label, room for the
// list's scroll bar.
constexpr int kTagColumnMarginTwips = 670;
// The panel takes at most this width.
constexpr int kPanelMaxTwips = 4000;

// A tag list filled as a report view that keeps the width the panel gives it.
class PanelTagListView : public TreeReportListView {
public:
    using TreeReportListView::TreeReportListView;
    // Deliberately empty: a width set through the view does not reach the tree widget, whose size
    // comes from the panel's layout.
    void setWidth(int) override {}
};

// Accepts nullptr because callers pass visibleTagList() straight in, and that is null before a
// source has been chosen. The lists use single selection, so the first item is the whole
// selection.
QTreeWidgetItem* selectedItem(const QTreeWidget* list)
{
    if (!list)
        return nullptr;
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

// Linear search in list order that returns the first match without regard to case; with partial
// set, "ti" finds "TI101" if that stands before "TIC200". The list must not be null. An empty text
// would partially match the first item, so callers rule that out beforehand.
QTreeWidgetItem* findItem(const QTreeWidget* list, const QString& text, bool partial)
{
    for (int n = 0; n < list->topLevelItemCount(); ++n) {
        QTreeWidgetItem* item = list->topLevelItem(n);
        const QString itemText = item->text(0);
        if (partial ? itemText.startsWith(text, Qt::CaseInsensitive)
                    : itemText.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

}  // namespace

// ---- Building ------------------------------------------------------------------------

QWidget* frmImp::buildTagPanel()
{
    // The panel and its layout have to exist before LoadOneListView() runs at the end, since
    // ensureTagLists() adds its lists to that layout.
    pnlTags_ = new QWidget(this);
    pnlTags_->setObjectName(QStringLiteral("pnlTags"));
    pnlTags_->setMaximumWidth(TwipsToPixels(kPanelMaxTwips));
    lblCode_ = new QLabel(pnlTags_);
    lblCode_->setObjectName(QStringLiteral("lblCode"));
    cboCode_ = new QComboBox(pnlTags_);
    cboCode_->setObjectName(QStringLiteral("cboCode"));
    // Any width will do: the lines are made for the width the list has.
    cboCode_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCode_->setMinimumContentsLength(8);
    // The source lines are laid out by counting characters, so the kind words line up at the right
    // only in a font whose characters are all equally wide.
    codeFont_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    codeFont_.setStyleHint(QFont::Monospace);
    cboCode_->setFont(codeFont_);
    txtFind_ = new QLineEdit(pnlTags_);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    lblTag_ = new QLabel(pnlTags_);
    lblTag_->setObjectName(QStringLiteral("lblTag"));

    auto* layout = new QVBoxLayout(pnlTags_);
    layout->setContentsMargins(0, TwipsToPixels(60), 0, 0);
    layout->addWidget(lblCode_);
    layout->addWidget(cboCode_);
    layout->addWidget(txtFind_);
    layout->addWidget(lblTag_);

    // Index -1 means the selection was removed and needs no list. Code that moves the selection
    // without wanting this handler blocks the box's signals first.
    connect(cboCode_, &QComboBox::currentIndexChanged, this, [this](int p) {
        if (p >= 0)
            cboCode_Click();
    });
    // textChanged also fires when the program changes the text, so the clear() in showSourceList
    // and the setText() in txtFind_KeyUp run txtFind_Change as well.
    connect(txtFind_, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    txtFind_->installEventFilter(this);
    lblTag_->installEventFilter(this);
    cboCode_->installEventFilter(this);
    LoadOneListView();
    return pnlTags_;
}

void frmImp::LoadOneListView()
{
    // One list per registered source; lvwTag0 exists always.
    ensureTagLists(std::max(1, int(gSources.Count)));
}

// Grows the vector to the wanted number and does not shrink it. The index of a list is the line of
// its source in cboCode_: with one list present and three wanted, lvwTag1 and lvwTag2 are added.
// The panel owns the widgets; the vector holds plain pointers.
void frmImp::ensureTagLists(int wanted)
{
    auto* layout = static_cast<QVBoxLayout*>(pnlTags_->layout());
    while (int(lvwTag_.size()) < wanted) {
        auto* list = new QTreeWidget(pnlTags_);
        list->setObjectName(QStringLiteral("lvwTag%1").arg(lvwTag_.size()));
        list->setHeaderHidden(true);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setAllColumnsShowFocus(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Lists added later take over the tool tip of the first one, so a tip set on lvwTag0
        // before then carries over.
        list->setToolTip(lvwTag_.empty() ? QString() : lvwTag_.front()->toolTip());
        list->hide();
        // All lists share this one layout with equal stretch. Hidden widgets take no room in it,
        // so the list being shown gets the whole remaining height.
        layout->addWidget(list, 1);
        // The handlers are not told which list was clicked; they work on visibleTagList(), because
        // a hidden list cannot receive clicks.
        connect(list, &QTreeWidget::itemClicked, this, [this] { lvwTag_Click(); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { lvwTag_DblClick(); });
        lvwTag_.push_back(list);
    }
}

QTreeWidget* frmImp::tagList(int p) const
{
    return p >= 0 && p < int(lvwTag_.size()) ? lvwTag_[size_t(p)] : nullptr;
}

QTreeWidget* frmImp::visibleTagList() const
{
    return tagList(shownList_);
}

// ---- The source list -------------------------------------------------------------------

void frmImp::FillCboCode()
{
    const StringTable sources = ListSources();
    // Adding the first item to an empty combo box makes it current. Without the block that would
    // run cboCode_Click and load a source's tags while the list is still being filled.
    const QSignalBlocker block(cboCode_);
    cboCode_->clear();
    if (!IsEmptyTable(sources)) {
        for (int r = 0; r <= sources.Upper1(); ++r) {
            const QString id = sources.At(r, 0).trimmed();
            if (id.isEmpty())
                continue;
            cboCode_->addItem(id);
            const int p = cboCode_->count() - 1;
            // The plain ID and kind word are kept as item data because setSourceLineTexts()
            // replaces the visible text with a padded line. Look up sources through this data, not
            // through the item text.
            cboCode_->setItemData(p, id, Qt::UserRole);
            cboCode_->setItemData(p, SourceKindWord(sources.At(r, 1)), Qt::UserRole + 1);
        }
    }
    cboCode_->setCurrentIndex(-1);
    setSourceLineTexts();
    ensureTagLists(cboCode_->count());
}

void frmImp::setSourceLineTexts()
{
    // The lines are rebuilt from the item data, not from the texts shown, so this can run again
    // after a width change without padding text that is already padded.
    QStringList ids;
    QStringList kinds;
    for (int p = 0; p < cboCode_->count(); ++p) {
        ids.append(cboCode_->itemData(p, Qt::UserRole).toString());
        kinds.append(cboCode_->itemData(p, Qt::UserRole + 1).toString());
    }
    // The width of the list's text field, measured in the list's own font.
    QStyleOptionComboBox option;
    option.initFrom(cboCode_);
    option.editable = cboCode_->isEditable();
    // The edit field excludes the drop-down arrow and the frame. If the style reports no valid
    // rectangle, the full width of the box is used instead.
    const QRect field = cboCode_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, cboCode_);
    const QFontMetrics metrics(cboCode_->font());
    const int width = SourceListCharacters(field.isValid() ? field.width() : cboCode_->width(),
                                           metrics.horizontalAdvance(QStringLiteral("0123456789")));
    const QStringList lines = SourceListLines(ids, kinds, width);
    const QSignalBlocker block(cboCode_);
    for (int p = 0; p < lines.size(); ++p)
        cboCode_->setItemText(p, lines.at(p));
}

int frmImp::sourceLineOf(const QString& id) const
{
    // Returns -1 for a blank ID as well as for one without a line; SetImportTag relies on this to
    // leave the panel alone in both cases.
    const QString key = id.trimmed();
    if (key.isEmpty())
        return -1;
    for (int p = 0; p < cboCode_->count(); ++p)
        if (cboCode_->itemData(p, Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return p;
    return -1;
}

int frmImp::selectedSourceIndex() const
{
    // The line's source in the source table, by its ID: the list and the
    // table need not share their order.
    const QString id = GetSelSrc();
    // 0 stands for no source; showSourceList checks for an index above 0 before it touches the tag
    // cache.
    return id.isEmpty() ? 0 : FindSourceIndex(id);
}

QString frmImp::GetSelSrc() const
{
    const int p = cboCode_->currentIndex();
    return p < 0 ? QString() : cboCode_->itemData(p, Qt::UserRole).toString();
}

QString frmImp::GetSelTag() const
{
    // FillCboCode resets the source to none while a tag list may still be showing. A tag without
    // its source would be meaningless, so none is reported then.
    if (cboCode_->currentIndex() < 0)
        return QString();
    const QTreeWidgetItem* item = selectedItem(visibleTagList());
    return item ? item->text(0) : QString();
}

// Line p must already be current in cboCode_, because the source to load is taken from the box and
// not from p. firstTag receives the selected tag of a list filled earlier, or the first tag of one
// filled now. False means the source delivered no tags.
bool frmImp::showSourceList(int p, QString& firstTag)
{
    firstTag.clear();
    // Search text belongs to the list being left; clearing it also runs txtFind_Change, which
    // empties keyBuffer_.
    txtFind_->clear();
    if (QTreeWidget* shown = visibleTagList(); shown && shownList_ != p)
        shown->hide();
    ensureTagLists(p + 1);
    QTreeWidget* list = tagList(p);
    shownList_ = p;
    list->show();
    lblTag_->show();
    // A filled list is reused with its selection and not loaded again. A list left empty fails
    // this test, so its source is asked again the next time it is shown.
    if (list->topLevelItemCount() > 0) {
        if (const QTreeWidgetItem* item = selectedItem(list))
            firstTag = item->text(0);
        return true;
    }
    BusyPointer busy;
    const int i = selectedSourceIndex();
    if (i > 0)
        LoadSourceTagCache(i);
    const RowTable tags = i > 0 && i < gTagCache.size() ? gTagCache.at(i).Tags : RowTable {};
    // A first row with an empty tag counts as no tags at all. The caption and buttons are brought
    // up to date here because cboCode_Click returns at once on false.
    if (tags.isEmpty() || tags.first().value(0).isEmpty()) {
        Beep();
        list->clear();
        sbrHelp_->setPanelCaption(3, QStringLiteral(" "));
        SetButtons();
        return false;
    }
    PanelTagListView view(list);
    QStringList widths {QString()};
    // Before the layout has given the label a usable width, this can be zero or negative; the
    // width entry then stays empty instead of carrying a bad number.
    const int column = lblTag_->width() * kTwipsPerPixel - kTagColumnMarginTwips;
    if (column > 0)
        widths[0] = QString::number(column);
    FillListViewFromArray(&view, std::vector<QStringList>(tags.begin(), tags.end()), widths);
    list->setHeaderHidden(true);
    firstTag = list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(0) : QString();
    // A single blank row is a placeholder, not a tag. It is removed so that the list counts as
    // empty for the checks on topLevelItemCount() elsewhere.
    if (list->topLevelItemCount() == 1 && firstTag.trimmed().isEmpty()) {
        list->clear();
        firstTag.clear();
    }
    list->update();
    return true;
}

void frmImp::selectSourceLine(int p)
{
    if (cboCode_->currentIndex() != p) {
        // Without the block, moving the selection would run cboCode_Click, which runs the row
        // change handler of the grid in use again. The box is set before showSourceList, which
        // reads the source from it.
        const QSignalBlocker block(cboCode_);
        cboCode_->setCurrentIndex(p);
    }
    if (shownList_ != p) {
        QString first;
        showSourceList(p, first);
    }
}

void frmImp::cboCode_Click()
{
    if (gBusy)
        return;
    const int p = cboCode_->currentIndex();
    if (p < 0)
        return;
    QString s;
    // s now holds the first or selected tag of the list; on failure showSourceList has already
    // updated the status bar and the buttons.
    if (!showSourceList(p, s))
        return;
    // The grid used last follows its current row again: a row with a
    // definition brings its own source back into the list.
    QString n;
    int row = -1;
    int column = -1;
    if (importMode_ == kRateKind && GetGridCell(grdImp_, row, column) && !IsEmptyTable(rates_) &&
        row <= rates_.Upper1()) {
        rowColChange(row, column);
        n = rates_.At(row, ImpCol::Name).trimmed();
    } else if (importMode_ == kConcKind && GetGridCell(grdImpC_, row, column) && !IsEmptyTable(conc_) &&
               row <= conc_.Upper1()) {
        rowColChangeC(row, column);
        n = conc_.At(row, ImpCol::Name).trimmed();
    }
    // The row handler may have moved the box to another line. selectSourceLine does that with
    // signals blocked, so this function is not entered a second time and must notice the change
    // itself.
    if (cboCode_->currentIndex() != p)
        return;  // the row's own source is shown, with its tag
    // The value shown is the one of the tag in view.
    if (const QTreeWidgetItem* item = selectedItem(visibleTagList()))
        s = item->text(0);
    // With neither a selected nor a first tag, the name of the row's variable is tried as the tag.
    if (s.isEmpty() && !n.isEmpty())
        s = n;
    TagToMessBar(sbrHelp_, s, selectedSourceIndex());
    SetButtons();
}

// ---- Following the grid row --------------------------------------------------------------

void frmImp::SetImportTag(const QString& source, const QString& tag, Kind kind, int variable, int component)
{
    if (variable <= 0)
        return;
    const QString token = GetVariableTokenText(variable, component, kind);
    QString name;
    QString description;
    QString unit;
    // A component above 0 means a concentration: name and text belong to the component, while the
    // unit is asked for the variable alone. For other rows, kind decides where all three come
    // from.
    if (component > 0) {
        name = GetVariableName(Kind::C, variable, component);
        description = GetVariableText(Kind::C, variable, component);
        unit = GetVariableUnit(Kind::C, variable);
    } else {
        name = GetVariableName(kind, variable);
        description = GetVariableText(kind, variable);
        unit = GetVariableUnit(kind, variable);
    }
    sbrHelp_->setPanelCaption(1, u' ' + name);
    sbrHelp_->setPanelCaption(2, u' ' + description + (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + u']'));
    // Blanked at the start because several paths below return without a value; otherwise the value
    // of the previous row's tag would remain beside the new name.
    sbrHelp_->setPanelCaption(3, QStringLiteral(" "));

    // Both parts are required. A row with a source but no tag is treated as undefined and is
    // searched by variable name in the source now selected, not in its own.
    const bool defined = !source.trimmed().isEmpty() && !tag.trimmed().isEmpty();
    QString sourceId;
    QString search;
    if (defined) {
        sourceId = source.trimmed();
        search = tag.trimmed();
    } else {
        // Drops the previous row's tag, so that a failed search does not leave it looking like the
        // tag of this row.
        if (QTreeWidget* shown = visibleTagList())
            shown->clearSelection();
        sourceId = GetSelSrc();
        search = name.trimmed();
    }
    // A source that is not registered has no line in the list: the panel
    // stays as it is.
    const int p = sourceLineOf(sourceId);
    // This also ends the search for an undefined row while no source is selected, since
    // GetSelSrc() is then empty.
    if (p < 0)
        return;
    selectSourceLine(p);
    QTreeWidget* list = visibleTagList();
    if (!list || list->topLevelItemCount() == 0)
        return;
    const int i = selectedSourceIndex();
    QTreeWidgetItem* selected = selectedItem(list);
    // An exact match that is already selected is kept. If a list holds both "Ti1" and "TI1" and
    // the second is selected, a search without regard to case would jump to the first.
    if (selected && selected->text(0) == search) {
        list->setCurrentItem(selected);
    } else if (!SelectListViewItem(list, search, false)) {
        if (!defined && !token.isEmpty()) {
            // A variable exported under a tag that this source lists is offered that tag.
            QStringList exported;
            FilterExportTagLookup(exportLookup_, 1, token, 0, exported);
            for (const QString& candidate : exported) {
                // findItem is asked first because SelectListViewItem also returns true for a
                // hidden list; only a candidate that is really in the list may be reported as
                // found.
                if (!candidate.trimmed().isEmpty() && findItem(list, candidate.trimmed(), false) &&
                    SelectListViewItem(list, candidate.trimmed(), false)) {
                    TagToMessBar(sbrHelp_, candidate.trimmed(), i);
                    return;
                }
            }
            // Finding nothing for an undefined row is normal, so it gets a message without a beep.
            // The beep below is for a defined tag its source does not list, or a variable without
            // token text.
            sbrHelp_->setPanelCaption(2, u' ' + name + QStringLiteral(": ") + GetText(310));
            return;
        }
        Beep();
        sbrHelp_->setPanelCaption(2, u' ' + GetText(966) + search + QStringLiteral("' !"));
        return;
    }
    TagToMessBar(sbrHelp_, search, i);
}

bool frmImp::SelectListViewItem(QTreeWidget* list, const QString& text, bool partial)
{
    if (!list)
        return false;
    if (QTreeWidgetItem* item = text.isEmpty() ? nullptr : findItem(list, text, partial)) {
        list->setCurrentItem(item);
        item->setSelected(true);
        list->scrollToItem(item);
        return true;
    }
    return text.isEmpty() || list->isHidden();
}

void frmImp::sizeTagColumn(QTreeWidget* list)
{
    if (!list || list->columnCount() == 0)
        return;
    // Same calculation as in showSourceList; keep the two alike. With 15 twips to the pixel, a
    // label 200 pixels wide gives 3000 - 670 = 2330 twips for the column.
    const int column = lblTag_->width() * kTwipsPerPixel - kTagColumnMarginTwips;
    if (column > 0)
        list->setColumnWidth(0, TwipsToPixels(column));
}

// ---- The tag lists ---------------------------------------------------------------------------

void frmImp::lvwTag_Click()
{
    QTreeWidget* list = visibleTagList();
    if (!list || list->topLevelItemCount() == 0)
        return;
    // A single click shows the tag's value and leaves the grid row untouched; the definition is
    // written by the double-click.
    TagToMessBar(sbrHelp_, GetSelTag(), selectedSourceIndex());
    if (!gBusy)
        SetButtons();
}

void frmImp::lvwTag_DblClick()
{
    const bool conc = importMode_ == kConcKind;
    if (importMode_ != kRateKind && !conc) {
        Beep();  // no grid used yet
        return;
    }
    EditorGrid* grid = conc ? grdImpC_ : grdImp_;
    StringTable& table = conc ? conc_ : rates_;
    int row = -1;
    int column = -1;
    if (!GetGridCell(grid, row, column) || IsEmptyTable(table) || row > table.Upper1() || !grid->isVisible())
        return;
    const QString source = GetSelSrc();
    const QString tag = GetSelTag();
    // Only a stream that is its own composition master takes definitions of
    // its concentrations; an empty pick would erase the row's definition.
    if ((conc && !ImportDefinitions::IsConcEditable(current_)) || source.isEmpty() || tag.isEmpty()) {
        Beep();
        return;
    }
    TagToMessBar(sbrHelp_, tag, selectedSourceIndex());
    // The comparison needs the row's old source, so it must come before the assignment below.
    // Picking another tag of the same source, even if its ID differs in case, keeps the reference.
    if (conc && table(row, ImpCol::Source).trimmed().compare(source, Qt::CaseInsensitive) != 0)
        table(row, ImpCol::Reference).clear();
    table(row, ImpCol::Source) = source;
    table(row, ImpCol::Tag) = tag;
    // The table row is filled first because the write functions take the definition from it; the
    // grid is then redrawn from the same table.
    if (conc)
        ImportDefinitions::WriteConcImport(current_, table, row);
    else
        ImportDefinitions::WriteRateImport(kind_, table, row);
    gGridChanged = -1;
    RefreshGridRows(grid, table);
    SetButtons();
}

// ---- Find as you type ----------------------------------------------------------------------

void frmImp::txtFind_Change()
{
    const QString f = txtFind_->text().toUpper();
    QTreeWidget* list = visibleTagList();
    if (f.isEmpty() || !list || list->topLevelItemCount() == 0) {
        // An empty buffer tells txtFind_KeyUp that there is nothing to undo.
        keyBuffer_.clear();
        return;
    }
    QTreeWidgetItem* item = findItem(list, f, true);
    if (!item) {
        // The keystroke is refused when the key is released.
        Beep();
        // keyBuffer_ is left filled here, which marks the text as refused. With "TI101" in the
        // list and "TI" typed, an added X matches nothing, and txtFind_KeyUp puts "TI" back from
        // the buffer.
        return;
    }
    SelectListViewItem(list, f, true);
    TagToMessBar(sbrHelp_, item->text(0), selectedSourceIndex());
    keyBuffer_.clear();
}

void frmImp::txtFind_KeyUp()
{
    QTreeWidget* list = visibleTagList();
    if (!list || list->topLevelItemCount() == 0) {
        // With no tags to search, whatever was typed is discarded.
        if (!txtFind_->text().isEmpty()) {
            txtFind_->clear();
            Beep();
        }
        return;
    }
    if (!keyBuffer_.isEmpty() && !txtFind_->text().isEmpty()) {
        // The copy is needed because setText() runs txtFind_Change at once, and that clears
        // keyBuffer_ when the restored text matches; the cursor position would then be computed
        // from an empty string.
        const QString kept = keyBuffer_;
        txtFind_->setText(kept);
        txtFind_->setCursorPosition(int(kept.size()));
    }
}

}  // namespace voran
