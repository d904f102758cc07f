/*
 * Lets the user choose the units, the balance basis, the balancing period and the atmospheric
 * pressure of gTask in one modal form. The constructor builds the controls and their connections;
 * fillEditor then loads the lists and selects what the task holds, and AcceptUSet reads the
 * controls back through readEntries. The flow rate and heat rate fields are composed from the
 * amount, heat and time lists and are not typed. The global gBusy keeps the rate handlers quiet
 * while the form selects entries itself. The pressure box works with three members, atmUnit_,
 * atmExact_ and atmShown_, which have to change together.
 */
#include "ui/editors/units/task_units_dialog.h"

#include "core/core.h"
#include "editing/editing.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/list_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 16;
// In minutes: 24 * 60 = 1440. With this period askStartDate asks for a date without a time.
constexpr int kDailyPeriod = 1440;
constexpr int kDefaultPeriod = 60;
// The values also serve as indexes into optBalance_, so the radio buttons must be created in the
// order of these codes.
constexpr int kBasisCodes[] = {kBasisMass, kBasisMoles, kBasisVolume, kBasisNormalVolume, kBasisCount};

QComboBox* NamedCombo(QWidget* parent, const char* name)
{
    auto* combo = NamedControl<QComboBox>(parent, name);
    combo->setMinimumContentsLength(8);
    return combo;
}

// The field takes neither typing nor focus; its text changes only through setText, so handlers may
// read it back as a composed value.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name)
{
    auto* field = NamedControl<QLineEdit>(parent, name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// The entry equal to the text (trimmed, any case), or none.
void SelectEntry(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(FindListItem(text, ComboBoxControl(combo)));
}

// Text that is not a number gives 0, and a fraction is cut off, not rounded, so 7.9 becomes 7.
int StartingHourValue(const QString& text)
{
    double hour = 0;
    return TryParseNumber(text.trimmed(), hour) ? int(hour) : 0;
}

}  // namespace

frmUnits::frmUnits(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmUnits"));
    buildControls();
}

// Names, creates, lays out and connects the controls but fills in no task data. The connections
// exist before the lists are loaded, so their handlers must cope with selections made by
// FillUnits.
void frmUnits::buildControls()
{
    const EditorPanels panels = AddEditorPanels(this);
    QWidget* pctParam = panels.param;

    cboMass_ = NamedCombo(pctParam, "cboMass");
    cboMole_ = NamedCombo(pctParam, "cboMole");
    cboHeat_ = NamedCombo(pctParam, "cboHeat");
    cboVolu_ = NamedCombo(pctParam, "cboVolu");
    cboTime_ = NamedCombo(pctParam, "cboTime");
    cboConc_ = NamedCombo(pctParam, "cboConc");
    cboTemp_ = NamedCombo(pctParam, "cboTemp");
    cboPres_ = NamedCombo(pctParam, "cboPres");
    cboHumi_ = NamedCombo(pctParam, "cboHumi");
    cboLeng_ = NamedCombo(pctParam, "cboLeng");
    cboDens_ = NamedCombo(pctParam, "cboDens");
    cboVisc_ = NamedCombo(pctParam, "cboVisc");
    cboHTC_ = NamedCombo(pctParam, "cboHTC");
    cboSpen_ = NamedCombo(pctParam, "cboSpen");
    cboCount_ = NamedCombo(pctParam, "cboCount");
    cboStep_ = NamedCombo(pctParam, "cboStep");
    // One row for each unit list: combo, label, the category passed to GetUnitList and the GetText
    // number of the label. The order here is the order of the rows on the form. The period list
    // cboStep_ stays out, since it holds minutes and is filled by FillStock.
    units_ = {
        {cboMass_, NamedControl<QLabel>(pctParam, "lblMass"), "M", 812},
        {cboMole_, NamedControl<QLabel>(pctParam, "lblMole"), "ML", 1715},
        {cboVolu_, NamedControl<QLabel>(pctParam, "lblVolu"), "VL", 1792},
        {cboCount_, NamedControl<QLabel>(pctParam, "lblCount"), "CT", 1717},
        {cboTime_, NamedControl<QLabel>(pctParam, "lblTime"), "TM", 813},
        {cboHeat_, NamedControl<QLabel>(pctParam, "lblHeat"), "H", 762},
        {cboSpen_, NamedControl<QLabel>(pctParam, "lblSpen"), "SE", 1716},
        {cboConc_, NamedControl<QLabel>(pctParam, "lblConc"), "C", 158},
        {cboTemp_, NamedControl<QLabel>(pctParam, "lblTemp"), "T", 760},
        {cboPres_, NamedControl<QLabel>(pctParam, "lblPres"), "P", 761},
        {cboHumi_, NamedControl<QLabel>(pctParam, "lblHumi"), "X", 780},
        {cboLeng_, NamedControl<QLabel>(pctParam, "lblLeng"), "L", 763},
        {cboDens_, NamedControl<QLabel>(pctParam, "lblDens"), "D", 814},
        {cboVisc_, NamedControl<QLabel>(pctParam, "lblVisc"), "DV", 815},
        {cboHTC_, NamedControl<QLabel>(pctParam, "lblHTC"), "HTC", 1583},
    };
    lblUnits_ = NamedControl<QLabel>(pctParam, "lblUnits");
    QFont heading = lblUnits_->font();
    heading.setBold(true);
    lblUnits_->setFont(heading);

    fraBalance_ = NamedControl<QGroupBox>(pctParam, "fraBalance");
    auto* group = new QButtonGroup(this);
    auto* options = new QGridLayout(fraBalance_);
    // The button at index i stands for basis code i, which lets the other methods write
    // optBalance_[basis] without a lookup.
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(fraBalance_);
        option->setObjectName(QStringLiteral("optBalance(%1)").arg(i));
        group->addButton(option, i);
        optBalance_.append(option);
        connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
            // Changing the basis fires toggled twice, for the button going off and for the one
            // going on; the test of checked lets only the new basis compose the rate.
            if (checked && !gBusy)
                FillRate(i);
        });
    }
    // Volume balance shares the row of mole balance when it is shown;
    // normal-volume balance is never offered here.
    options->addWidget(optBalance_[0], 0, 0);
    options->addWidget(optBalance_[1], 1, 0);
    options->addWidget(optBalance_[2], 1, 1);
    options->addWidget(optBalance_[4], 2, 0);
    // The button is hidden but stays in the list; leaving it out would move the count option from
    // index 4 to 3 and break the match with the basis codes.
    optBalance_[3]->hide();

    lblRate_ = NamedControl<QLabel>(pctParam, "lblRate");
    lblHRate_ = NamedControl<QLabel>(pctParam, "lblHRate");
    lblStep_ = NamedControl<QLabel>(pctParam, "lblStep");
    lblBegDate_ = NamedControl<QLabel>(pctParam, "lblBegDate");
    lblHour_ = NamedControl<QLabel>(pctParam, "lblHour");
    lblAtmPres_ = NamedControl<QLabel>(pctParam, "lblAtmPres");
    txtRate_ = ReadOnlyField(pctParam, "txtRate");
    txtHRate_ = ReadOnlyField(pctParam, "txtHRate");
    txtBegDate_ = ReadOnlyField(pctParam, "txtBegDate");
    cmdBegDate_ = NamedButton(pctParam, "cmdBegDate");
    cmdBegDate_->setText(QStringLiteral("…"));
    cmdBegDate_->setFixedWidth(TwipsToPixels(360));
    vsbHour_ = NamedControl<QSpinBox>(pctParam, "vsbHour");
    vsbHour_->setRange(0, 23);
    // Stepping up from 23 goes on to 0, and down from 0 to 23, as on a clock.
    vsbHour_->setWrapping(true);
    txtAtmPres_ = NamedControl<QLineEdit>(pctParam, "txtAtmPres");
    txtAtmPres_->setAlignment(Qt::AlignRight);

    auto* unitGrid = new QGridLayout;
    unitGrid->addWidget(lblUnits_, 0, 0, 1, 2);
    int row = 1;
    for (const UnitCombo& u : units_) {
        unitGrid->addWidget(u.label, row, 0);
        unitGrid->addWidget(u.combo, row, 1);
        ++row;
    }
    unitGrid->setRowStretch(row, 1);

    auto* right = new QGridLayout;
    right->addWidget(fraBalance_, 0, 0, 1, 3);
    right->addWidget(lblRate_, 1, 0);
    right->addWidget(txtRate_, 1, 1, 1, 2);
    right->addWidget(lblHRate_, 2, 0);
    right->addWidget(txtHRate_, 2, 1, 1, 2);
    right->addWidget(lblStep_, 3, 0);
    right->addWidget(cboStep_, 3, 1, 1, 2);
    right->addWidget(lblBegDate_, 4, 0);
    right->addWidget(txtBegDate_, 4, 1);
    right->addWidget(cmdBegDate_, 4, 2);
    right->addWidget(lblHour_, 5, 0);
    right->addWidget(vsbHour_, 5, 1);
    right->addWidget(lblAtmPres_, 6, 0);
    right->addWidget(txtAtmPres_, 6, 1);
    right->setRowStretch(7, 1);
    right->setColumnStretch(1, 1);

    auto* param = new QHBoxLayout(pctParam);
    param->addLayout(unitGrid);
    param->addSpacing(16);
    param->addLayout(right, 1);

    panels.buttonLayout->addStretch();

    // Enter walks through the unit lists in a round.
    const QList<QComboBox*> enterOrder = {cboMass_, cboMole_, cboHeat_, cboVolu_, cboTime_, cboStep_, cboConc_,
                                          cboTemp_, cboPres_, cboHumi_, cboLeng_, cboDens_, cboVisc_, cboHTC_};
    // Each list carries its successor in the property that eventFilter reads. The remainder closes
    // the round: with 14 lists, index 13 leads to (13 + 1) % 14 = 0, the mass list.
    for (int i = 0; i < enterOrder.size(); ++i) {
        QComboBox* next = enterOrder[(i + 1) % enterOrder.size()];
        enterOrder[i]->setProperty("enterGoesTo", QVariant::fromValue<QObject*>(next));
        enterOrder[i]->installEventFilter(this);
    }
    KeyFieldFilter::install(txtAtmPres_, FilterNumberKey);

    // Only the amount list of the chosen basis is part of the flow rate. A new unit of moles under
    // a mass balance therefore leaves txtRate_ alone.
    for (int basis : {kBasisMass, kBasisMoles, kBasisVolume, kBasisCount}) {
        QComboBox* combo = amountCombo(basis);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, basis] {
            if (gBusy || !optBalance_[basis]->isChecked())
                return;
            FillRate(GetAmountKind(txtRate_->text()));
        });
    }
    // The time unit is the denominator of both rates, so both fields are composed again.
    connect(cboTime_, &QComboBox::currentIndexChanged, this, [this] {
        if (gBusy)
            return;
        FillRate(GetAmountKind(txtRate_->text()));
        showHeatRate();
    });
    connect(cboHeat_, &QComboBox::currentIndexChanged, this, [this] {
        if (!gBusy)
            showHeatRate();
    });
    // This handler and periodChosen do not test gBusy. They also run while FillUnits selects
    // entries, and the first pressure unit and first start date come about that way.
    connect(cboPres_, &QComboBox::currentIndexChanged, this, &frmUnits::pressureUnitChosen);
    connect(cboStep_, &QComboBox::currentIndexChanged, this, &frmUnits::periodChosen);
    connect(cmdBegDate_, &QPushButton::clicked, this, &frmUnits::askStartDate);
}

// Returns null for the normal volume basis and for a basis not yet set (negative), so callers must
// test the result.
QComboBox* frmUnits::amountCombo(int basis) const
{
    switch (basis) {
    case kBasisMass:
        return cboMass_;
    case kBasisMoles:
        return cboMole_;
    case kBasisVolume:
        return cboVolu_;
    case kBasisCount:
        return cboCount_;
    default:
        return nullptr;
    }
}

int frmUnits::selectedBasis() const
{
    return GetSelectedOptionIndex(optBalance_);
}

// The minutes are the item data of the entry; without a selection the result is 0.
int frmUnits::selectedMinutes() const
{
    return cboStep_->currentIndex() < 0 ? 0 : cboStep_->currentData().toInt();
}

// Refills a unit list without raising its signals. The HTC category is shown in the watt form,
// which readEntries turns back with ToJoulePerSecondUnit; the two conversions must stay a pair.
void frmUnits::FillCombo(QComboBox* combo, const QString& category)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    const bool htc = category == QLatin1StringView("HTC");  // the unit list of the coefficients
    for (const UnitListRow& row : GetUnitList(category))
        combo->addItem(htc ? ToWattUnit(row.unit) : row.unit);
    // Adding to an empty combo selects its first entry by itself. Clearing that selection lets
    // FillUnits tell a unit found in the task from one that needs a default.
    combo->setCurrentIndex(-1);
}

// Loads the balancing periods, with the minutes as item data, so that a period is found and read
// by its number and not by its displayed text.
void frmUnits::FillStock()
{
    const QSignalBlocker quiet(cboStep_);
    cboStep_->clear();
    const Table2D<QString> steps = ListTimeSteps();
    for (int r = 0; r <= steps.Upper1(); ++r) {
        const int minutes = steps.At(r, 0).toInt();
        cboStep_->addItem(BalancingPeriodItemText(minutes, steps.At(r, 1)), minutes);
    }
    // A combo box opens with ten visible entries by default; the higher limit shows a long list
    // without scrolling.
    if (cboStep_->count() > 6)
        cboStep_->setMaxVisibleItems(cboStep_->count() + 5);
    cboStep_->setCurrentIndex(-1);
}

// Joins the amount unit of the basis and the time unit into the flow rate, such as kg and h. A
// basis without a list passes an empty amount.
void frmUnits::FillRate(int basis)
{
    QComboBox* combo = amountCombo(basis);
    const QString amount = combo ? combo->currentText() : QString();
    txtRate_->setText(ComposeFlowRate(amount, cboTime_->currentText()));
}

void frmUnits::showHeatRate()
{
    txtHRate_->setText(cboHeat_->currentText() + u'/' + cboTime_->currentText());
}

// The statements depend on their order: the saved copy gets its default period first, then the
// controls are loaded, and only then can a new task take over what they show.
void frmUnits::fillEditor()
{
    TaskModel& t = gTask;
    optBalance_[kBasisVolume]->setVisible(t.BalanceBasis == kBasisVolume);
    // FillUnits preselects the same 60 minutes when the task's period is not in the list, so the
    // default alone does not make the saved copy differ.
    if (savedCopy().BalancingPeriod == 0)
        savedCopy().BalancingPeriod = kDefaultPeriod;
    FillUnits();
    // A new task keeps the defaults shown here, whatever way the dialog ends.
    if (gEdit.GridKind.trimmed().toUpper() == QLatin1String("N")) {
        // gTask has to receive the controls before it is copied; the other way round the saved
        // copy would lack the defaults.
        AcceptUSet();
        savedCopy() = gTask;
    }
}

// Loads the controls in stages: basis, empty lists, the task's own units, first entries where
// nothing matched, then rates and pressure. A later stage relies on what the earlier ones left
// unset, so they cannot change places.
void frmUnits::FillUnits()
{
    TaskModel& t = gTask;
    const bool newTask = gEdit.GridKind.trimmed().toUpper() == QLatin1String("N");
    fraBalance_->setEnabled(newTask);
    gBusy = true;
    // A negative basis means that none is set; mass balance is then shown, while gTask keeps the
    // negative value until the entries are accepted.
    const int basis = t.BalanceBasis < 0 ? kBasisMass : t.BalanceBasis;
    if (basis < optBalance_.size())
        optBalance_[basis]->setChecked(true);
    for (int i : kBasisCodes)
        if (i != kBasisNormalVolume)
            optBalance_[i]->setEnabled(newTask);
    gBusy = false;

    for (const UnitCombo& u : units_)
        FillCombo(u.combo, QLatin1String(u.category));
    FillStock();

    QString amount, time;
    // A flow rate of "t/h" gives the amount "t" and the time "h". The time list has no task field
    // of its own here and is selected from this part.
    SplitAtFirst(t.Units.FlowRate, QStringLiteral("/"), amount, time);
    amount = amount.trimmed();
    time = time.trimmed();

    gBusy = true;
    txtRate_->setText(t.Units.FlowRate.trimmed());
    const TaskUnits& u = t.Units;
    const std::pair<QComboBox*, QString> fields[] = {
        {cboMass_, u.Mass},       {cboMole_, u.Amount},           {cboVolu_, u.Volume},
        {cboCount_, u.Count},     {cboHeat_, u.Energy},           {cboSpen_, u.SpecificEnergy},
        {cboConc_, u.Concentration}, {cboTemp_, u.Temperature},   {cboPres_, u.Pressure},
        {cboHumi_, u.Wetness},    {cboLeng_, u.Length},           {cboDens_, u.Density},
        {cboVisc_, u.Viscosity},  {cboHTC_, ToWattUnit(u.Htc)},
    };
    // Units missing from their list leave the combo without a selection, which is settled further
    // down.
    for (const auto& [combo, unit] : fields)
        SelectEntry(combo, unit);
    // The amount in the flow rate overrides the separate unit of the same basis. With a mass
    // balance, a rate of "t/h" and the mass unit "kg", the mass list ends on t.
    if (QComboBox* combo = amountCombo(t.BalanceBasis))
        SelectEntry(combo, amount);
    SelectEntry(cboTime_, time);
    cboStep_->setCurrentIndex(FindListItemData(QString::number(t.BalancingPeriod), ComboBoxControl(cboStep_)));
    gBusy = false;

    // A task without a starting hour starts at 0, which alone is no change.
    if (t.StartingHour.trimmed().isEmpty()) {
        t.StartingHour = QStringLiteral("0");
        savedCopy().StartingHour = t.StartingHour;
    }
    vsbHour_->setValue(StartingHourValue(t.StartingHour));

    // gBusy is off again here, so choosing a first entry runs the handlers and the composed rates
    // follow the choice.
    for (const UnitCombo& unit : units_)
        if (unit.combo->currentIndex() < 0 && unit.combo->count() > 0)
            unit.combo->setCurrentIndex(0);
    if (cboStep_->currentIndex() < 0)
        cboStep_->setCurrentIndex(
            FindListItemData(QString::number(kDefaultPeriod), ComboBoxControl(cboStep_)));

    // A flow rate stored in the task is shown as it stands; one is composed only if the field is
    // still empty and a basis is set.
    if (txtRate_->text().isEmpty() && t.BalanceBasis >= 0)
        FillRate(t.BalanceBasis);
    if (txtHRate_->text().isEmpty())
        showHeatRate();
    // Unit and value are settled last, which replaces anything the list handlers put into the
    // pressure box while the entries were being selected.
    if (!u.Pressure.isEmpty())
        atmUnit_ = GetAbsolutePressureUnit(u.Pressure);
    setAtmPressure(t.AtmPressure);
}

// Sets the exact value and its text together. atmPressureValue compares the box with atmShown_, so
// a text set without updating atmShown_ would count as typed by the user.
void frmUnits::setAtmPressure(double value)
{
    atmExact_ = value;
    atmShown_ = StrNumber(value).trimmed();
    txtAtmPres_->setText(atmShown_);
}

// Returns the exact value as long as the text is the one the form wrote, otherwise the parsed
// text, and false if that is no number. With 14.6959488 shown as 14.69595, an untouched box still
// yields 14.6959488.
bool frmUnits::atmPressureValue(double& value) const
{
    const QString text = txtAtmPres_->text();
    if (!atmShown_.isEmpty() && text == atmShown_) {
        value = atmExact_;
        return true;
    }
    return TryParseNumber(text, value);
}

// Needs atmUnit_ from FillUnits for the pressure label; without a unit the label carries no
// brackets.
void frmUnits::describeForm()
{
    setTitleText(gTaskFile.Name.isEmpty() ? GetText(823) : GetFormCaption(true, true));
    setProperty("tag", GetText(823, 3));
    int labelWidth = 0;
    for (const UnitCombo& u : units_) {
        u.label->setText(GetText(u.text));
        labelWidth = std::max(labelWidth, u.label->fontMetrics().horizontalAdvance(u.label->text()));
    }
    // The longest label in full, whatever the language.
    for (const UnitCombo& u : units_)
        u.label->setMinimumWidth(labelWidth + 8);
    lblUnits_->setText(GetText(154));
    lblRate_->setText(GetText(157));
    lblHRate_->setText(GetText(1793));
    lblStep_->setText(GetText(803));
    lblHour_->setText(GetText(1857));
    lblBegDate_->setText(GetText(1594) + QStringLiteral(": ") + GetText(511));
    lblAtmPres_->setText(atmUnit_.isEmpty() ? GetText(20) : GetText(20) + QStringLiteral(" (") + atmUnit_ + u')');
    cmdBegDate_->setToolTip(GetText(575));
    cboStep_->setToolTip(GetText(1795));
    okButton()->setToolTip(GetText(22));
    cancelButton()->setToolTip(GetText(23));
    helpButton()->setToolTip(GetText(962));
    fraBalance_->setTitle(QString());
    // Indexed by basis code. The 0 belongs to the hidden option, for which no text is fetched; it
    // and any option whose text comes back empty take the caption from designCaptions.
    const int optionTexts[] = {2020, 2021, 1676, 0, 1677};
    const char* const designCaptions[] = {"Mass balance", "Mole balance", "Volume balance", "Norm.vol. balance",
                                          "Count balance"};
    for (int i = 0; i < optBalance_.size(); ++i) {
        const QString text = optionTexts[i] ? GetText(optionTexts[i]) : QString();
        optBalance_[i]->setText(text.isEmpty() ? QLatin1String(designCaptions[i]) : text);
    }
    // With a balance end in the task, the start shown is computed from it. Otherwise the text that
    // periodChosen wrote during loading stays.
    if (!gTask.BalanceEnd.isEmpty())
        txtBegDate_->setText(FormatPrevIntervalTime(gTask.BalanceEnd));
    setHelpContextId(kHelpContext);
}

void frmUnits::firstActivation()
{
    cboMass_->setFocus();
}

QString frmUnits::questionTitle() const
{
    return GetText(197) + QStringLiteral(": ");
}

QString frmUnits::messageCaption() const
{
    return GetFormCaption(false, true);
}

// Moves the focus along the chain set up in buildControls. Returning true swallows the key, which
// would otherwise reach the dialog and could press its default button.
bool frmUnits::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto* next = qobject_cast<QWidget*>(watched->property("enterGoesTo").value<QObject*>())) {
                next->setFocus();
                return true;
            }
        }
    }
    return EditorDialog::eventFilter(watched, event);
}

// Carries the atmospheric pressure over to the absolute unit that belongs to the newly chosen
// pressure unit, and renames its label.
void frmUnits::pressureUnitChosen()
{
    const QString unit = cboPres_->currentText();
    if (unit.isEmpty())
        return;
    const QString absolute = GetAbsolutePressureUnit(unit);
    lblAtmPres_->setText(GetText(20) + QStringLiteral(" (") + absolute + u')');
    const QString old = atmUnit_;
    atmUnit_ = absolute;
    // On the first selection there is no earlier unit to convert from. Two pressure units that
    // share one absolute unit need no conversion either.
    if (old.isEmpty() || old == absolute)
        return;
    double value = 0;
    if (!atmPressureValue(value))
        return;
    // The box shows the value rounded; the task takes the exact one unless
    // the user types another.
    atmExact_ = ConvertPressure(gTask, old, absolute, value);
    // The new shown text must be remembered as well as written, so that the rounded figure is
    // recognised as untouched and atmExact_ stays in force.
    atmShown_ = StrNumber(RoundToDecimals(atmExact_, 5)).trimmed();
    txtAtmPres_->setText(atmShown_);
}

// Proposes the first start for the chosen period, but only for a task without a balance end. The
// interval routines take no period as an argument, so gTask lends them the chosen one and gets its
// own back afterwards; the real change waits for AcceptUSet.
void frmUnits::periodChosen()
{
    TaskModel& t = gTask;
    if (!t.BalanceEnd.isEmpty() || cboStep_->currentIndex() < 0)
        return;
    const int period = t.BalancingPeriod;
    t.BalancingPeriod = selectedMinutes();
    txtBegDate_->setText(FormatDateTime16(PrevIntervalTime(GetLastIntervalEnd(10, 0))));
    t.BalancingPeriod = period;
}

// Asks for the start of the first period, with the chosen period in gTask for the duration of the
// question. A cancelled question leaves the field as it was, and the task's own period is put back
// on both paths.
void frmUnits::askStartDate()
{
    TaskModel& t = gTask;
    const int period = t.BalancingPeriod;
    const int minutes = selectedMinutes();
    t.BalancingPeriod = minutes;
    const QString shown = txtBegDate_->text();
    QString answer = shown;
    const bool dateOnly = minutes == kDailyPeriod;
    const QString caption = GetText(803) + QStringLiteral(" (") + shown + QStringLiteral(") ... ") + GetText(511);
    if (AskDateTime(caption, dateOnly, false, answer)) {
        // Keeps the first ten characters, the date, and adds the task's starting hour in two
        // digits: the hour "6" gives " 06:00" at the end.
        if (dateOnly)
            answer = answer.left(10) + u' ' + QStringLiteral("%1").arg(StartingHourValue(t.StartingHour), 2, 10, QLatin1Char('0')) +
                     QStringLiteral(":00");
        txtBegDate_->setText(answer);
    }
    t.BalancingPeriod = period;
}

// Runs the checks on a snapshot of the controls. A fault stops the OK, with a message only if it
// has one; a question comes up only when there is no fault.
bool frmUnits::IsUSetOK()
{
    const QString caption = messageCaption();
    const UnitsCheck check = CheckUnitsEntries(readEntries());
    if (check.focusAtmPressure)
        txtAtmPres_->setFocus();
    if (check.fault) {
        if (check.fault->beep)
            Beep();
        if (!check.fault->message.isEmpty())
            MsgBox(check.fault->message, MsgButtons::Ok, MsgIcon::Critical, caption);
        return false;
    }
    if (check.question) {
        if (MsgBox(check.question->text, MsgButtons::OkCancel, MsgIcon::Question, caption) != MsgAnswer::Ok)
            return false;
        // OK to the question adopts the proposed unit and value. AcceptUSet reads the controls
        // afresh afterwards, so the change has to be made in the members and the box, not in the
        // snapshot.
        atmUnit_ = check.question->unit;
        atmExact_ = check.question->reference;
        atmShown_ = check.question->referenceText;
        txtAtmPres_->setText(atmShown_);
    }
    return true;
}

// Collects the controls into one value without touching gTask; the check and the write-back both
// use it and so see the entries in the same form.
UnitsEntries frmUnits::readEntries() const
{
    UnitsEntries e;
    e.basis = selectedBasis();
    TaskUnits& u = e.units;
    u.FlowRate = txtRate_->text();
    u.Mass = cboMass_->currentText();
    u.Amount = cboMole_->currentText();
    u.Volume = cboVolu_->currentText();
    u.Count = cboCount_->currentText();
    u.Energy = cboHeat_->currentText();
    u.SpecificEnergy = cboSpen_->currentText();
    u.Concentration = cboConc_->currentText();
    u.Temperature = cboTemp_->currentText();
    u.Pressure = cboPres_->currentText();
    u.Wetness = cboHumi_->currentText();
    u.Length = cboLeng_->currentText();
    u.Density = cboDens_->currentText();
    u.Viscosity = cboVisc_->currentText();
    u.Htc = ToJoulePerSecondUnit(cboHTC_->currentText());
    e.minutes = selectedMinutes();
    e.startingHour = vsbHour_->value();
    e.firstPeriodStart = txtBegDate_->text();
    double value = 0;
    // The pressure is filled in only if it can be read. Together with atmEmpty this lets the check
    // tell an empty box from one with unreadable text.
    if (atmPressureValue(value))
        e.atmPressure = value;
    e.atmEmpty = txtAtmPres_->text().trimmed().isEmpty();
    e.atmUnit = atmUnit_;
    return e;
}

// Writes the controls into gTask without checking them. On OK, IsUSetOK comes first, while
// fillEditor calls this directly to store the defaults of a new task.
void frmUnits::AcceptUSet()
{
    AcceptUnitsEntries(readEntries());
    if (savedCopy().BalancingPeriod == 0)
        savedCopy().BalancingPeriod = gTask.BalancingPeriod;
}

void ShowUnitsEditor()
{
    frmUnits form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
