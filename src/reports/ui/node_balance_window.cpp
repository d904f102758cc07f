/*
 * A dialog that shows the balance of one node or exchanger in three tables: two sides and a
 * summary. The figures come from view_; the form builds the widgets, copies the tables into them
 * and passes choices on. A click on an option goes through ChooseData or ChooseBalance to view_,
 * and ShowTables then refills the grids, labels and buttons. While the constructor presets the
 * options, busy_ holds this path shut. registerBalanceForm ties the dialog to its name, takes the
 * item from gEdit, and loads the sources before the form exists.
 */
#include "reports/ui/node_balance_window.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "exchange/exchange.h"
#include "sources/sources.h"
#include "ui/main/form_base.h"
#include "ui/main/list_controls.h"
#include "ui/main/window_helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 62;

}  // namespace

frmBal::frmBal(int node, QWidget* parent) : frmBal(NodeBalanceView::kNode, node, parent) {}

frmBal::frmBal(int kind, int index, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBal"));
    ApplyFormFont(this);
    BuildForm();
    // Checking an option below fires toggled, which would fill the tables before the form is
    // ready. The handlers return while this is set, and ShowTables is called once at the end.
    busy_ = true;
    if (kind == NodeBalanceView::kExchanger)
        view_.LoadExchanger(index);
    else
        view_.Load(index);
    DescForm();
    optData_[1]->setEnabled(view_.ReconciledAvailable());
    for (int b = 0; b < 3; ++b)
        optBalance_[b]->setEnabled(view_.BalanceAvailable(b));
    // The options start from the choice view_ made while loading, so buttons and tables agree.
    optData_[view_.Reconciled() ? 1 : 0]->setChecked(true);
    optBalance_[view_.BalanceKind()]->setChecked(true);
    busy_ = false;
    // Set before ShowTables, which raises the minimum height when the filled grids need more.
    setMinimumSize(TwipsToPixels(9800), TwipsToPixels(view_.IsExchanger() ? 7230 : 6780));
    ShowTables();
    SetHelpContextId(this, kHelpContext);
}

// Creates the widgets without their texts, which DescForm sets, so it has to run first. The dialog
// owns the widgets through their Qt parents and deletes them with itself.
void frmBal::BuildForm()
{
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblName_ = label("lblName");
    lblName1_ = label("lblName1");
    lblDesc_ = label("lblDesc");
    lblDesc1_ = label("lblDesc1");
    lblType_ = label("lblType");
    lblType1_ = label("lblType1");
    lblMissing_ = label("lblMissing");
    lblMissing_->setWordWrap(true);
    auto* heading = new QGridLayout;
    heading->addWidget(lblName_, 0, 0);
    heading->addWidget(lblName1_, 0, 1);
    heading->addWidget(lblDesc_, 1, 0);
    heading->addWidget(lblDesc1_, 1, 1);
    heading->addWidget(lblType_, 2, 0);
    heading->addWidget(lblType1_, 2, 1);
    heading->setColumnStretch(1, 1);

    fraData_ = new QGroupBox(this);
    fraData_->setObjectName(QStringLiteral("fraData"));
    auto* data = new QHBoxLayout(fraData_);
    for (int i = 0; i < 2; ++i) {
        optData_[i] = new QRadioButton(fraData_);
        optData_[i]->setObjectName(IndexedName("optData", i));
        // A change of option fires toggled twice, for the button going off and the one going on;
        // only the second counts.
        connect(optData_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ChooseData(i);
        });
        data->addWidget(optData_[i]);
    }
    fraBalance_ = new QGroupBox(this);
    fraBalance_->setObjectName(QStringLiteral("fraBalance"));
    auto* balance = new QHBoxLayout(fraBalance_);
    for (int i = 0; i < 3; ++i) {
        optBalance_[i] = new QRadioButton(fraBalance_);
        optBalance_[i]->setObjectName(IndexedName("optBalance", i));
        connect(optBalance_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ChooseBalance(i);
        });
        balance->addWidget(optBalance_[i]);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(fraData_);
    options->addWidget(fraBalance_, 1);

    // An exchanger's streams and the imbalance head their grids.
    lblHotStrm_ = label("lblHotStrm");
    lblHotStrm1_ = label("lblHotStrm1");
    lblColdStrm_ = label("lblColdStrm");
    lblColdStrm1_ = label("lblColdStrm1");
    lblSum_ = label("lblSum");
    // The summary has a single heading label; the loop below skips the null.
    QLabel* const headings[3][2] = {{lblHotStrm_, lblHotStrm1_}, {lblColdStrm_, lblColdStrm1_}, {lblSum_, nullptr}};
    // Label l later shows the text view_ gives for number l, so the names must follow that
    // numbering and be as many as kExchangerLabels.
    static const char* const kLabels[] = {"lblHotCP", "lblColdCP", "lblHTC", "lblLMTD", "lblMinTD"};
    for (int l = 0; l < NodeBalanceView::kExchangerLabels; ++l)
        exchangerLabels_[l] = label(kLabels[l]);

    // In the order of the table numbers of view_: ShowTables fills grid g with table g.
    static const char* const kGrids[] = {"grdIn", "grdOut", "grdSum"};
    auto* grids = new QVBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* head = new QHBoxLayout;
        for (QLabel* l : headings[g])
            if (l)
                head->addWidget(l);
        head->addStretch();
        // Each side's mean heat capacity stands beside its stream.
        if (g < 2)
            head->addWidget(exchangerLabels_[g == 0 ? NodeBalanceView::kHotCp : NodeBalanceView::kColdCp]);
        grids->addLayout(head);
        auto* grid = new QTableWidget(this);
        grid->setObjectName(QLatin1String(kGrids[g]));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setVisible(false);
        // Only the summary shows a horizontal bar. The hidden bars of the other two still hold a
        // position, which the link below keeps in step.
        grid->setHorizontalScrollBarPolicy(g == 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A vertical bar that is always present takes the same width from each grid, so the equal
        // shares in SizeColumns line up from grid to grid.
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        grids_[g] = grid;
        // The two sides share the spare height; the summary takes none.
        grids->addWidget(grid, g == 2 ? 0 : 1);
    }
    // The three grids scroll their columns together.
    for (QTableWidget* from : grids_)
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, from](int value) {
            // Moving a bar fires its own valueChanged; the comparison ends this echo once the bars
            // agree.
            for (QTableWidget* to : grids_)
                if (to != from && to->horizontalScrollBar()->value() != value)
                    to->horizontalScrollBar()->setValue(value);
        });

    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdOK_ = button("cmdOK");
    cmdExcel_ = button("cmdExcel");
    cmdImports_ = button("cmdImports");
    cmdExports_ = button("cmdExports");
    cmdHelp_ = button("cmdHelp");
    cmdOK_->setDefault(true);
    // Closes with the rejected result, as Escape does; registerBalanceForm does not look at the
    // result.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmBal::WriteWorkbook);
    connect(cmdImports_, &QPushButton::clicked, this, [this] { OpenDefinitions(true); });
    connect(cmdExports_, &QPushButton::clicked, this, [this] { OpenDefinitions(false); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdExcel_, cmdImports_, cmdExports_, cmdHelp_})
        side->addWidget(b);
    side->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(heading);
    left->addLayout(options);
    left->addLayout(grids, 1);
    left->addWidget(lblMissing_);
    auto* results = new QHBoxLayout;
    // Starts at kHtc because the two heat capacity labels already stand in the grid headings.
    for (int l = NodeBalanceView::kHtc; l < NodeBalanceView::kExchangerLabels; ++l)
        results->addWidget(exchangerLabels_[l], 1);
    left->addLayout(results);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
    // Wide enough for the eight columns of the flow balance.
    resize(TwipsToPixels(15000), TwipsToPixels(8000));
}

// Sets the texts that stay the same while the window is open, so it runs once, after view_ is
// loaded. Texts that can change with a choice are set from ShowTables.
void frmBal::DescForm()
{
    setWindowTitle(view_.Caption());
    lblType_->setText(GetText(276) + QLatin1Char(':'));
    lblType1_->setText(view_.TypeText());
    lblType_->setVisible(!view_.TypeText().isEmpty());
    lblType1_->setVisible(!view_.TypeText().isEmpty());
    fraData_->setTitle(GetText(186) + QLatin1Char(':'));
    optData_[0]->setText(NodeBalanceView::DataOptionCaption(0));
    optData_[1]->setText(NodeBalanceView::DataOptionCaption(1));
    fraBalance_->setTitle(GetText(482) + QLatin1Char(':'));
    for (int b = 0; b < 3; ++b)
        optBalance_[b]->setText(view_.BalanceOptionCaption(b));
    lblName_->setText(view_.NameLabel());
    lblName1_->setText(view_.NameText());
    lblDesc_->setText(GetText(807));
    lblDesc1_->setText(view_.DescriptionText());
    lblMissing_->setText(GetText(9846));
    const bool exchanger = view_.IsExchanger();
    lblHotStrm_->setText(GetText(441));
    lblHotStrm1_->setText(view_.HotStreamName());
    lblColdStrm_->setText(GetText(442));
    lblColdStrm1_->setText(view_.ColdStreamName());
    lblSum_->setText(GetText(436));
    // These headings belong to exchangers; hidden labels take no room in the layout of a node.
    for (QLabel* l : {lblHotStrm_, lblHotStrm1_, lblColdStrm_, lblColdStrm1_, lblSum_})
        l->setVisible(exchanger);
    for (QLabel* l : exchangerLabels_)
        l->setVisible(exchanger);
    cmdOK_->setText(GetText(183));
    cmdOK_->setToolTip(GetText(22));
    cmdExcel_->setText(GetText(2004));
    cmdExcel_->setToolTip(GetText(1464));
    cmdExports_->setText(GetText(1646));
    cmdExports_->setToolTip(GetText(1647));
    cmdImports_->setText(GetText(498));
    cmdImports_->setToolTip(GetText(500));
    cmdHelp_->setText(GetText(962));
    cmdHelp_->setToolTip(GetText(962));
}

// Brings the form in line with view_ after loading, a choice or a new computation. The grids are
// filled first because the height and the column widths below are measured on them.
void frmBal::ShowTables()
{
    for (int g = 0; g < 3; ++g)
        SetGrid(grids_[g], g);
    const bool definitions = view_.DefinitionsAvailable();
    cmdImports_->setEnabled(definitions);
    cmdExports_->setEnabled(definitions);
    cmdImports_->setVisible(definitions);
    cmdExports_->setVisible(definitions);
    lblMissing_->setVisible(view_.HasMissingValues());
    ShowExchangerLabels();
    // Grids as high as their rows: the window is at least as high as they
    // need.
    const int needed = layout()->minimumSize().height();
    // The height is only raised: a window that grew for a larger table stays that high when a
    // smaller one follows.
    if (minimumHeight() < needed)
        setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
    // Called directly because resizeEvent does not come when the number of columns changes but the
    // size stays the same.
    SizeColumns();
    // The imbalance cell is current, without a selection that would hide it.
    if (grids_[2]->rowCount() > 0 && grids_[2]->columnCount() > 1)
        grids_[2]->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
}

// Rebuilds one grid from its table. Rows count from 0 and Upper1 is the last index, so an upper
// bound of 3 gives 4 rows; a table not created gives no rows but still shows its captions.
void frmBal::SetGrid(QTableWidget* grid, int which)
{
    const Table2D<QString>& table = view_.Table(which);
    const QStringList captions = view_.ColumnCaptions(which);
    const int columns = int(captions.size());
    const int rows = table.IsCreated() ? table.Upper1() + 1 : 0;
    // Removes items and headings but keeps the old row and column counts, which are therefore set
    // next.
    grid->clear();
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    grid->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(table.At(r, c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            // The total row of a side and the imbalance stand out.
            if ((which != NodeBalanceView::kSummary && r == rows - 1 && rows > 1) ||
                (which == NodeBalanceView::kSummary && c > 0)) {
                // A side with a single row has no total and stays plain; with 4 rows, row 3 is
                // bold. In the summary the first column stays plain.
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            // The grid takes ownership of the item and frees it at the next clear.
            grid->setItem(r, c, item);
        }
    // The summary, and the three rows of each side of an exchanger, are as
    // high as their rows.
    if (which == NodeBalanceView::kSummary || view_.IsExchanger()) {
        // Heading, rows, horizontal bar and both frame edges. The rows count with the larger of
        // their real and default heights: three rows at a default of 30 pixels take at least 90.
        const int height = grid->horizontalHeader()->sizeHint().height() +
                           std::max(grid->verticalHeader()->length(), rows * grid->verticalHeader()->defaultSectionSize()) +
                           grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth();
        grid->setFixedHeight(height);
    }
}

// Every column but the first is an equal share of the grid's width (eight
// for the flow balance, the components or elements plus two otherwise),
// never below 1400 twips; the first column is as wide.
void frmBal::SizeColumns()
{
    for (QTableWidget* grid : grids_) {
        const int columns = grid->columnCount();
        if (columns <= 0)
            continue;
        // With 1200 usable pixels a flow balance gets columns of 150 and another balance with four
        // columns 300. Where the lower limit wins, the columns are wider than the grid and it
        // scrolls. A lone column gets half the width.
        const int shares = view_.BalanceKind() == NodeBalanceView::kFlows ? 8 : std::max(columns, 2);
        const int usable = grid->viewport()->width();
        const int width = std::max(TwipsToPixels(1400), usable / shares);
        for (int c = 0; c < columns; ++c)
            grid->setColumnWidth(c, width);
    }
}

// Also runs for a node, whose labels DescForm has hidden.
void frmBal::ShowExchangerLabels()
{
    for (int l = 0; l < NodeBalanceView::kExchangerLabels; ++l)
        exchangerLabels_[l]->setText(view_.ExchangerLabelText(l));
}

void frmBal::ChooseData(int index)
{
    if (busy_)
        return;
    // Option 1 is the reconciled data, as in the constructor's check of optData_.
    view_.ChooseData(index == 1);
    ShowTables();
}

void frmBal::ChooseBalance(int index)
{
    if (busy_)
        return;
    view_.ChooseBalance(index);
    ShowTables();
    // Another balance can bring other columns, so the view returns to the first one. ChooseData
    // leaves the position alone.
    for (QTableWidget* grid : grids_)
        grid->horizontalScrollBar()->setValue(0);
}

// Hands the item to a modal form through gEdit and computes the balance anew if that form was not
// cancelled.
void frmBal::OpenDefinitions(bool imports)
{
    // The whole context is saved, so the opener of this window finds its own item again.
    const EditContext kept = gEdit;
    gEdit.Kind = view_.ItemKind();
    gEdit.Index = view_.Node();
    gEdit.GridKind = QStringLiteral("S");
    // Cancelled is the starting assumption: only a form that clears the flag causes a new
    // computation.
    gCancelled = true;
    QPushButton* button = imports ? cmdImports_ : cmdExports_;
    const bool shown = messages().showModal(imports ? QStringLiteral("frmImp") : QStringLiteral("frmExp"));
    // Put back before the outcome is looked at, so the early return below restores it too.
    gEdit = kept;
    if (!shown) {
        // The message names the button by its caption, without the "&" that marks the shortcut
        // key.
        ShowInfo(NotYetAvailableText(button->text().remove(QLatin1Char('&'))), windowTitle());
        return;
    }
    if (!gCancelled) {
        view_.Compute();
        ShowTables();
    }
}

void frmBal::WriteWorkbook()
{
    view_.WriteWorkbook();
}

void frmBal::keyPressEvent(QKeyEvent* event)
{
    // F1 ends here; other keys go to QDialog, which closes on Escape and presses the default
    // button on Enter.
    if (event->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmBal::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    SizeColumns();
}

// The opener must set Kind and Index in gEdit before it shows this form. Any kind other than node
// or exchanger gets a beep and no window.
void registerBalanceForm()
{
    registerModalForm(QStringLiteral("frmBal"), [] {
        if (gEdit.Kind != NodeBalanceView::kNode && gEdit.Kind != NodeBalanceView::kExchanger) {
            Beep();
            gCancelled = true;
            return;
        }
        // The sources are loaded before the form, whose constructor already loads the balance.
        LoadSources(QString());
        {
            frmBal form(gEdit.Kind, gEdit.Index, MainWindowWidget());
            CenterForm(&form);
            form.exec();
        }
        // The inner block has destroyed the form by now, so the connections close after its last
        // use of them.
        CloseSourceConnections();
        // A definition form opened from the window may have cleared the flag; the opener of the
        // balance window gets it as cancelled in either case.
        gCancelled = true;
    });
}

}  // namespace voran
