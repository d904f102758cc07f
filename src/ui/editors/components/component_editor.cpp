#include "ui/editors/components/component_editor.h"

#include "core/core.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/grid_routines.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

const QString kTextFormat = QStringLiteral("@");

QString T(int n) { return GetText(n); }

QString WithoutAmpersands(QString text) { return text.remove(QLatin1Char('&')); }

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = NamedControl<QLabel>(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(TwipsToPixels(1200));
    return label;
}

QString HeatText(double joules, int unitText)
{
    return CStrNumber(RoundToDecimals(joules / 1000, 1)) + QLatin1Char(' ') + T(unitText);
}

}  // namespace

frmComp::frmComp(QWidget* parent) : TwoGridEditor(parent)
{
    setObjectName(QStringLiteral("frmComp"));
    grdComp()->setObjectName(QStringLiteral("grdComp"));
    grdComp2()->setObjectName(QStringLiteral("grdComp2"));
    QWidget* details = pane(1);
    lblTitle2_ = NamedControl<QLabel>(details, "lblTitle_2");
    lblFH_ = NamedControl<QLabel>(details, "lblFH");
    lblFHeat_ = ValueLabel(details, "lblFHeat");
    lblLHV_ = NamedControl<QLabel>(details, "lblLHV");
    lblLowAux_ = NamedControl<QLabel>(details, "lblLowAux");
    lblCHeatLow_ = ValueLabel(details, "lblCHeatLow");
    lblCHeatLowAux_ = ValueLabel(details, "lblCHeatLowAux");
    cmdCHeatLow_ = NamedButton(details, "cmdCHeatLow");
    lblHHV_ = NamedControl<QLabel>(details, "lblHHV");
    lblHighAux_ = NamedControl<QLabel>(details, "lblHighAux");
    lblCHeatHigh_ = ValueLabel(details, "lblCHeatHigh");
    lblCHeatHighAux_ = ValueLabel(details, "lblCHeatHighAux");
    cmdCHeatHigh_ = NamedButton(details, "cmdCHeatHigh");
    for (QPushButton* b : {cmdCHeatLow_, cmdCHeatHigh_}) {
        b->setText(QStringLiteral("\u2026"));
        b->setFixedWidth(32);
    }
    auto* block = new QGridLayout;
    block->setColumnStretch(0, 1);
    block->setColumnStretch(1, 1);
    block->addWidget(lblTitle2_, 0, 0);
    block->addWidget(lblFH_, 0, 1);
    block->addWidget(lblFHeat_, 1, 1);
    block->addWidget(lblLHV_, 2, 0);
    block->addWidget(lblLowAux_, 2, 1);
    block->addWidget(lblCHeatLow_, 3, 0);
    block->addWidget(lblCHeatLowAux_, 3, 1);
    block->addWidget(cmdCHeatLow_, 3, 2);
    block->addWidget(lblHHV_, 4, 0);
    block->addWidget(lblHighAux_, 4, 1);
    block->addWidget(lblCHeatHigh_, 5, 0);
    block->addWidget(lblCHeatHighAux_, 5, 1);
    block->addWidget(cmdCHeatHigh_, 5, 2);
    detailsLayout()->addLayout(block);
    setPaneShares(6, 4);

    connect(grdComp(), &EditorGrid::buttonClicked, this, &frmComp::grdComp_ButtonClick);
    connect(grdComp2(), &EditorGrid::buttonClicked, this, &frmComp::grdComp2_ButtonClick);
    connect(cmdCHeatLow_, &QPushButton::clicked, this, [this] { cmdCHeat_Click(false); });
    connect(cmdCHeatHigh_, &QPushButton::clicked, this, [this] { cmdCHeat_Click(true); });
}

QSize frmComp::sizeHint() const
{
    // Wide enough for the three list columns and the property block.
    return {TwipsToPixels(14500), TwipsToPixels(8200)};
}

int frmComp::findItemIndex(const QString& name) const
{
    return FindComponentIndex(name);
}

void frmComp::fillEditor()
{
    fillComponentList();
    fillComposition(0, QString());
    selectItem(-1);
    okButton()->setEnabled(gGuiMode != GuiModeViewOnly);
}

void frmComp::fillComponentList()
{
    components_ = GetComponentTable();
    grdComp()->setTable(&components_);
    DescGridColumns(grdComp(), components_, GridKind::Components, kCompColumns);
    // A database name is only ever set through the picker.
    grdComp()->setColumnButton(kCompDatabase, true);
    grdComp()->setColumnLocked(kCompDatabase, true);
    grdComp()->setApproxCount(components_.Upper1() + 1);
    grdComp()->refreshRows();
    setColumnFractions(0, {0.2, 0.4, 0.4});
}

void frmComp::fillComposition(int component, const QString& databaseName)
{
    for (QLabel* label : {lblCHeatLow_, lblCHeatLowAux_, lblCHeatHigh_, lblCHeatHighAux_, lblFHeat_})
        label->clear();
    const EntryComposition entry = LoadEntryComposition(component, databaseName);
    composition_ = entry.table;
    typeCode_ = entry.typeCode;
    if (!typeCode_.isEmpty()) {
        double formationHeat = 0, lower = 0, higher = 0;
        CombustionCode code = CombustionCode::Ok;
        if (GetCombustionHeats(entry.id, formationHeat, lower, higher, code)) {
            lblCHeatLow_->setText(HeatText(lower, 1855));
            lblCHeatHigh_->setText(HeatText(higher, 1855));
            lblFHeat_->setText(HeatText(formationHeat, 1988));
        }
        const HeatingValueNames names = AppendCHeatFormula(typeCode_, component);
        lblCHeatLowAux_->setText(names.lower);
        lblCHeatHighAux_->setText(names.higher);
    }
    grdComp2()->setTable(&composition_);
    DescGridColumns(grdComp2(), composition_, GridKind::Components, kMemberColumns);
    grdComp2()->setColumnButton(kMemberVariable, typeCode_ != QLatin1String("0"));
    grdComp2()->setColumnAlignment(kMemberFraction, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < kMemberColumns; ++c)
        grdComp2()->setColumnLocked(c, true);
    grdComp2()->setApproxCount(composition_.Upper1() + 1);
    grdComp2()->refreshRows();
    setColumnFractions(1, {0.4, 0.3, 0.3});
    cmdCHeatLow_->setProperty("tag", typeCode_);
    cmdCHeatHigh_->setProperty("tag", typeCode_);
    describeCompositionGrid();
    updateHeatButtons();
}

void frmComp::describeCompositionGrid()
{
    grdComp2()->setColumnCaption(kMemberName, T(typeCode_ == QLatin1String("-1") ? 445 : 1859));
    grdComp2()->setColumnCaption(kMemberFraction, T(1871));
    grdComp2()->setColumnCaption(kMemberVariable, T(833));
}

void frmComp::updateHeatButtons()
{
    // The heating value is chosen on the composition page, for an entry
    // that takes variables.
    const bool enabled = currentPage() == 1 && cmdCHeatLow_->property("tag").toString() != QLatin1String("0");
    cmdCHeatLow_->setEnabled(enabled);
    cmdCHeatHigh_->setEnabled(enabled);
}

void frmComp::enableOption(int)
{
    updateHeatButtons();
}

void frmComp::selectItem(int row)
{
    current_ = 0;
    QString databaseName;
    if (row >= 0 && row <= components_.Upper1() && !IsEmptyTable(components_)) {
        current_ = FindComponentIndex(components_.At(row, kCompName));
        databaseName = components_.At(row, kCompDatabase);
    }
    fillComposition(current_, databaseName);
    QString composition = T(1837), properties = WithoutAmpersands(T(2222));
    if (!databaseName.trimmed().isEmpty()) {
        composition = databaseName + QStringLiteral(": ") + composition;
        properties = databaseName + QStringLiteral(": ") + properties;
    }
    titleLabel(1)->setText(composition);
    lblTitle2_->setText(properties);
}

void frmComp::describeForm()
{
    TwoGridEditor::describeForm();
    setTitleText(T(1848).isEmpty() ? QStringLiteral("Administration of fuel mixtures") : T(1848));
    titleLabel(0)->setText(T(27));
    if (titleLabel(1)->text().isEmpty())
        titleLabel(1)->setText(T(1837));
    if (lblTitle2_->text().isEmpty())
        lblTitle2_->setText(WithoutAmpersands(T(2222)));
    lblLHV_->setText(T(1989));
    lblHHV_->setText(T(1869));
    lblFH_->setText(T(1990));
    lblLowAux_->setText(T(833));
    lblHighAux_->setText(T(833));
    cmdCHeatLow_->setToolTip(T(833));
    cmdCHeatHigh_->setToolTip(T(833));
    grdComp()->setColumnCaption(kCompName, T(781));
    grdComp()->setColumnCaption(kCompDescription, T(124));
    grdComp()->setColumnCaption(kCompDatabase, T(879));
    describeCompositionGrid();
    setHelpContextId(25);
}

void frmComp::activateEditor()
{
    // A task without components gets a first one, which cancelling keeps.
    if (gTask.Components.Count == 0) {
        cmdAdd_Click();
        gGridChanged = 0;
        savedCopy() = gTask;
    }
    grdComp()->setFocus();
    if (IsEmptyTable(components_))
        return;
    const int row = std::max(grdComp()->currentRow(), 0);
    grdComp()->setCurrentCell(row, 0);
    // The first row may be current already: its composition is shown either way.
    selectItem(row);
}

bool frmComp::runsOkAtOnce() const
{
    return gTask.Components.Count == 1 && components_.At(0, kCompName).isEmpty();
}

void frmComp::cmdAdd_Click()
{
    const int row = appendListItem(kCompColumns);
    if (row < 0)
        return;
    SetNewComponentConcentrationTypes();
    showListRow(row, 0);
}

void frmComp::cmdDelete_Click()
{
    const ComponentDeleteQuestions asked = AskBeforeComponentDelete();
    for (const QString& question : asked.questions)
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, asked.title) != MsgAnswer::Yes)
            return;
    deleteListItem();
}

void frmComp::cmdInfo_Click()
{
    if (current_ < 1) {
        Beep();
        return;
    }
    ShowItemUsers(Kind::C, current_);
}

void frmComp::grdComp_ButtonClick(int row, int column)
{
    if (column != kCompDatabase || row < 0 || row > components_.Upper1())
        return;
    QString chosen;
    if (!AskPicker(PickCode::NMAStar, components_.At(row, kCompDatabase), chosen))
        return;
    components_(row, kCompDatabase) = chosen;
    RefreshGridRows(grdComp(), components_);
    BindComponent(row + 1, chosen);
    gGridChanged = -1;
    selectItem(row);
}

void frmComp::grdComp2_ButtonClick(int row, int column)
{
    if (column != kMemberVariable || row < 0 || row > composition_.Upper1() || IsEmptyTable(composition_)
        || TakesNoMemberVariables(typeCode_))
        return;
    QString chosen;
    if (!AskPicker(PickCode::VStar, composition_.At(row, kMemberVariable), chosen))
        return;
    composition_(row, kMemberVariable) = chosen;
    RefreshGridRows(grdComp2(), composition_);
    AcceptComposition(typeCode_, current_, composition_);
    gGridChanged = -1;
}

void frmComp::cmdCHeat_Click(bool higher)
{
    if (TakesNoMemberVariables(typeCode_) || current_ < 1)
        return;
    QLabel* own = higher ? lblCHeatHighAux_ : lblCHeatLowAux_;
    QLabel* other = higher ? lblCHeatLowAux_ : lblCHeatHighAux_;
    QString chosen;
    if (!AskPicker(PickCode::VStar, own->text(), chosen))
        return;
    own->setText(chosen);
    if (!chosen.isEmpty())
        other->clear();
    SetHeatingValue(current_, chosen, higher);
}

ComponentEntries frmComp::readEntries() const
{
    ComponentEntries entries;
    entries.components = components_;
    entries.nameCaption = grdComp()->gridModel()->column(kCompName).caption;
    entries.databaseCaption = grdComp()->gridModel()->column(kCompDatabase).caption;
    return entries;
}

bool frmComp::checkEntries()
{
    const ComponentEntries entries = readEntries();
    const int count = gTask.Components.Count;
    if (const std::optional<GridNameFault> fault = CheckLoneItemName(count, entries.components, kCompName)) {
        ShowError(fault->message);
        ShowGridRow(grdComp(), 0, components_.Upper1());
        grdComp()->setCurrentCell(0, 0);
        grdComp()->setFocus();
        return false;
    }
    if (count > 0 && !IsGridNamesOK(grdComp(), components_, kCompName))
        return false;
    const std::optional<DatabaseNameFault> fault = CheckDtbNames(entries);
    if (!fault)
        return true;
    ShowGridRow(grdComp(), fault->row, components_.Upper1());
    grdComp()->setCurrentCell(fault->row, kCompDatabase);
    ShowError(fault->message);
    RefreshGridRows(grdComp(), components_);
    return false;
}

void frmComp::takeEntries()
{
    TakeComponentEntries(readEntries());
}

void frmComp::acceptEntries()
{
    takeEntries();
    QString label;
    gAppState.TaskModified = IsBDTChanged(savedTask(), label);
    if (gAppState.TaskModified)
        ForgetComponentProperties();
}

QList<ExcelSheet> frmComp::printSheets()
{
    QList<ExcelSheet> sheets;
    const GridModel* list = grdComp()->gridModel();
    if (currentPage() == 1) {
        ExcelSheet sheet;
        sheet.title = T(242) + QStringLiteral(" - ") + T(1837);
        sheet.name = GetText(1837, 0);
        sheet.columnTitles = {T(445), T(124), T(1859), QStringLiteral("X"), QStringLiteral("X-") + T(833),
                              QStringLiteral("LHV-") + T(833), QStringLiteral("HHV-") + T(833)};
        sheet.columnFormats = QStringList(7, kTextFormat);
        sheet.columnFormats[3].clear();
        const StringTable table = GetCompArray2(components_);
        sheet.table = ColumnMajorTable(table.IsCreated() ? table : EmptyStringTable(7));
        return {sheet};
    }
    QList<QStringList> items;
    for (int r = 0; r < ItemRowCount(components_); ++r)
        items.append({components_.At(r, kCompName), components_.At(r, kCompDescription)});
    ExcelSheet use;
    use.name = QStringLiteral("Use");
    use.title = GetText(242, 0) + QStringLiteral(" - ") + T(2277);
    use.columnTitles = {list->column(kCompName).caption, list->column(kCompDescription).caption, T(2277), T(781),
                        T(1141)};
    use.columnFormats = QStringList(5, kTextFormat);
    use.table = ColumnMajorTable(TableFromRows(GetUsersTable(Kind::C, items), 5));
    sheets.append(use);

    ExcelSheet components;
    components.title = titleLabel(0)->text();
    components.name = GetText(242, 0);
    for (int c = 0; c < kCompColumns; ++c)
        components.columnTitles.append(list->column(c).caption);
    components.columnFormats = QStringList(kCompColumns, kTextFormat);
    components.table = ColumnMajorTable(GetCompArray(kCompColumns, components_));
    sheets.append(components);

    bool bound = false;
    for (int r = 0; r < ItemRowCount(components_); ++r)
        bound = bound || !components_.At(r, kCompDatabase).trimmed().isEmpty();
    if (bound) {
        const ComponentDataSheet data = BuildComponentDataSheet();
        if (data.table.IsCreated()) {
            ExcelSheet sheet;
            sheet.title = T(1693);
            sheet.name = GetText(85, 0);
            sheet.columnTitles = data.captions;
            sheet.columnFormats = data.formats;
            sheet.table = ColumnMajorTable(data.table);
            sheets.append(sheet);
        }
    }
    return sheets;
}

void ShowComponentEditor()
{
    frmComp form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
