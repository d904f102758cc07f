/*
 * Builds a user equation that ties the concentration of one component in one stream to an
 * auxiliary variable in a chosen unit. The constructor fixes the mode and fills the boxes; each
 * pick then stores an index into the task's lists, where only a positive value counts as chosen.
 * Picks of stream, component and auxiliary run through SetControls, which refreshes the captions
 * and ends in SetResults; a change of unit goes to SetResults directly. SetResults enables OK and
 * evaluates the equation as a preview. DataOK holds the checks before acceptance, and AcceptData
 * generates the text from the same stored choices.
 */
#include "ui/equations/wizards/concentration_wizard.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/ude_lists.h"
#include "ui/equations/wizards/wizard_texts.h"
#include "ui/main/named_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// The unit named in the last bracket part of a description ("... [PPM]").
QString BracketUnit(const QString& description)
{
    // The last bracket counts, so "CO [dry] [PPM]" gives "PPM". A missing closing bracket takes
    // the rest of the text, and a description without an opening one gives an empty string.
    const int open = description.lastIndexOf(u'[');
    if (open < 0)
        return QString();
    const int close = description.indexOf(u']', open);
    return description.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
}

void ShowResult(QLabel* label, const QString& value, int error, const QLabel* caption)
{
    // An error replaces the value by a red message with its number. The other branch must set a
    // colour too, taken from the caption, or the red of an earlier error would stay on the label.
    if (error != 0) {
        label->setText(T(1303) + QStringLiteral(" #") + QString::number(error));
        label->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    } else {
        label->setText(value);
        label->setStyleSheet(QStringLiteral("color: %1").arg(caption->palette().color(QPalette::WindowText).name()));
    }
}

}  // namespace

frmConc::frmConc(QWidget* parent) : EquationWizard(QStringLiteral("frmConc"), 1, parent)
{
    // Any request other than WMS is treated as MCMS, so mode_ holds one of these two from here on.
    mode_ = gSelection.Code == PickCode::WMS ? PickCode::WMS : PickCode::MCMS;
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    const auto frame = [this](const char* name) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    fraComp_ = frame("fraComp");
    fraAux_ = frame("fraAux");
    fraRes_ = frame("fraRes");
    lblStrm_ = NamedLabel(fraComp_, "lblStrm");
    lblComp_ = NamedLabel(fraComp_, "lblComp");
    lblStrm2_ = NamedLabel(fraComp_, "lblStrm2");
    lblComp2_ = NamedLabel(fraComp_, "lblComp2");
    txtStrm_ = new QLineEdit(fraComp_);
    txtStrm_->setObjectName(QStringLiteral("txtStrm"));
    txtStrm_->setReadOnly(true);
    cmdStrm_ = new QPushButton(QStringLiteral("..."), fraComp_);
    cmdStrm_->setObjectName(QStringLiteral("cmdStrm"));
    cboComp_ = new QComboBox(fraComp_);
    cboComp_->setObjectName(QStringLiteral("cboComp"));
    auto* comp = new QGridLayout(fraComp_);
    comp->addWidget(lblStrm_, 0, 0);
    comp->addWidget(txtStrm_, 0, 1);
    comp->addWidget(cmdStrm_, 0, 2);
    comp->addWidget(lblStrm2_, 0, 3);
    comp->addWidget(lblComp_, 1, 0);
    comp->addWidget(cboComp_, 1, 1, 1, 2);
    comp->addWidget(lblComp2_, 1, 3);
    comp->setColumnStretch(3, 1);
    lblAux_ = NamedLabel(fraAux_, "lblAux");
    lblUnit_ = NamedLabel(fraAux_, "lblUnit");
    lblAux2_ = NamedLabel(fraAux_, "lblAux2");
    txtAux_ = new QLineEdit(fraAux_);
    txtAux_->setObjectName(QStringLiteral("txtAux"));
    txtAux_->setReadOnly(true);
    cmdAux_ = new QPushButton(QStringLiteral("..."), fraAux_);
    cmdAux_->setObjectName(QStringLiteral("cmdAux"));
    cboUnit_ = new QComboBox(fraAux_);
    cboUnit_->setObjectName(QStringLiteral("cboUnit"));
    auto* aux = new QGridLayout(fraAux_);
    aux->addWidget(lblAux_, 0, 0);
    aux->addWidget(txtAux_, 0, 1);
    aux->addWidget(cmdAux_, 0, 2);
    aux->addWidget(lblAux2_, 0, 3);
    aux->addWidget(lblUnit_, 1, 0);
    aux->addWidget(cboUnit_, 1, 1, 1, 2);
    aux->setColumnStretch(3, 1);
    lblResIN_ = NamedLabel(fraRes_, "lblResIN");
    lblResOUT_ = NamedLabel(fraRes_, "lblResOUT");
    lblResIN2_ = NamedLabel(fraRes_, "lblResIN2");
    lblResOUT2_ = NamedLabel(fraRes_, "lblResOUT2");
    auto* res = new QGridLayout(fraRes_);
    res->addWidget(lblResIN_, 0, 0);
    res->addWidget(lblResIN2_, 0, 1);
    res->addWidget(lblResOUT_, 1, 0);
    res->addWidget(lblResOUT2_, 1, 1);
    res->setColumnStretch(1, 1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblTitle_, 0, 0, 1, 2);
    grid->addWidget(lblEquation_, 1, 0);
    grid->addWidget(lblDesc_, 1, 1);
    grid->addWidget(txtName_, 2, 0);
    grid->addWidget(txtDesc_, 2, 1);
    grid->addWidget(fraComp_, 3, 0, 1, 2);
    grid->addWidget(fraAux_, 4, 0, 1, 2);
    grid->addWidget(fraRes_, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    grid->addLayout(buttons, 0, 2, 6, 1);

    connect(cmdStrm_, &QPushButton::clicked, this, [this] {
        QString chosen;
        if (PickItemId(mode_, txtStrm_->text(), chosen))
            ChooseStream(chosen);
    });
    connect(cmdAux_, &QPushButton::clicked, this, [this] {
        QString chosen;
        if (PickItemId(PickCode::V, txtAux_->text(), chosen))
            ChooseAuxiliary(chosen);
    });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // SetControls can preselect a unit without triggering these handlers.
    connect(cboComp_, &QComboBox::activated, this, &frmConc::ComponentClicked);
    connect(cboUnit_, &QComboBox::activated, this, [this] {
        unit_ = cboUnit_->currentText();
        SetResults();
    });

    // Load.
    unit_ = gTask.Units.Concentration;
    LoadSlot();
    LoadForm(mode_ == PickCode::WMS ? 154 : 158);
    const ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i) {
        const QString db = c.DatabaseName.value(i);
        // Components with these database names are left out, so a position in the box is not a
        // component index. ComponentClicked therefore looks the component up by name.
        if (db != QLatin1String("Steam") && db != QLatin1String("Water"))
            cboComp_->addItem(c.Name.value(i));
    }
    // Adding the first item to an empty box selects it. Resetting to -1 keeps the box from showing
    // a component that component_ does not hold.
    cboComp_->setCurrentIndex(-1);
    for (const UnitListRow& u : GetUnitList(QStringLiteral("C")))
        if (!u.unit.isEmpty())
            cboUnit_->addItem(u.unit);
    // SetResults and DataOK test the box's current index, so without this reset the first unit
    // would pass as the user's choice.
    cboUnit_->setCurrentIndex(-1);
    SetControls();
}

void frmConc::DescForm()
{
    SetCaption(T(1101) + u':');
    const bool dry = mode_ == PickCode::WMS;
    const QString basis = dry ? T(2111) + QStringLiteral(" / ") + T(2112) : T(2111);
    lblTitle_->setText(T(2121) + QStringLiteral(":  ") + (basis + QStringLiteral("  < - >  ") + GetBasisCaption(dry ? 11 : 1)).toUpper());
    // The doubled ampersand is needed in a group box title: Qt takes a single one as the marker of
    // a shortcut key and would not show it.
    fraComp_->setTitle(T(132) + QStringLiteral(" && ") + T(126) + QStringLiteral(" : "));
    lblStrm_->setText(T(132));
    lblComp_->setText(T(126));
    fraAux_->setTitle(T(1091) + QStringLiteral(" && ") + T(205) + QStringLiteral(" : "));
    lblAux_->setText(T(833));
    lblUnit_->setText(T(205));
    fraRes_->setTitle(T(228) + QStringLiteral(": ") + T(186) + QStringLiteral(" ... "));
    lblResIN_->setText(T(433));
    lblResOUT_->setText(T(1590));
    for (QWidget* w : std::initializer_list<QWidget*> {cmdStrm_, cboComp_, cmdAux_})
        w->setToolTip(T(1789));
    cboUnit_->setToolTip(T(1791));
}

int frmConc::master() const
{
    // A positive Master entry redirects to another stream: with stream_ 7 and an entry of 3 the
    // result is 3, with an entry of 0 it is 7. Measured concentrations and the concentration basis
    // are read through this index, while the equation itself is generated for stream_.
    const int m = gTask.Master.value(stream_);
    return m > 0 ? m : stream_;
}

void frmConc::ChooseStream(const QString& name)
{
    txtStrm_->setText(name);
    stream_ = FindInArray(1, name.trimmed(), gTask.Streams.Name);
    SetControls();
}

void frmConc::ChooseAuxiliary(const QString& name)
{
    txtAux_->setText(name);
    auxiliary_ = FindInArray(1, name.trimmed(), gTask.Auxiliaries.Name);
    SetControls();
}

void frmConc::ComponentClicked()
{
    component_ = FindInArray(1, cboComp_->currentText().trimmed(), gTask.Components.Name);
    // Written as a negated comparison so that a NaN counts as missing as well as zero. The masses
    // are resolved before SetControls because SetResults needs a positive one; the returned code
    // can be passed over, since SetResults tests the mass again.
    if (component_ > 0 && !(gTask.Components.MolarMass.value(component_) > 0)) {
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
    }
    SetControls();
}

void frmConc::SetControls()
{
    const TaskModel& t = gTask;
    // Each part is filled only when its own choice is made, so the picks may come in any order.
    if (stream_ > 0)
        lblStrm2_->setText(T(740) + QStringLiteral(":  ") + t.Nodes.Id.value(t.FromNode.value(stream_))
                           + QStringLiteral(" -> ") + t.Nodes.Id.value(t.ToNode.value(stream_)));
    // The box is closed to the user with BalanceBasis 4, but the code below can still select a
    // unit in it.
    cboUnit_->setEnabled(t.BalanceBasis != 4);
    if (component_ > 0) {
        QString name = t.Components.DatabaseName.value(component_);
        if (name.isEmpty())
            name = t.Components.Description.value(component_);
        // The measured value belongs to a pair of stream and component, so it is put before the
        // name only once both are known.
        if (stream_ > 0)
            name = FormatAdaptive(t.Components.ConcMeasured.At(master(), component_)) + QStringLiteral(" [")
                + t.Units.Concentration + u' ' + GetBasisCaption(t.ConcBasis.value(master())) + QStringLiteral("]  ")
                + name;
        lblComp2_->setText(name);
    }
    if (auxiliary_ > 0) {
        const QString description = t.Auxiliaries.Description.value(auxiliary_);
        // The unit follows the auxiliary's description: "Stack CO [ppm]" selects an item "PPM",
        // because MatchFixedString ignores case. Without a bracket, or with a unit the box does
        // not offer, the task's concentration unit is tried; if that is not offered either, the
        // selection stays as it was.
        QString wanted = BracketUnit(description);
        int position = cboUnit_->findText(wanted, Qt::MatchFixedString);
        if (wanted.isEmpty() || position < 0)
            position = cboUnit_->findText(t.Units.Concentration, Qt::MatchFixedString);
        if (position >= 0) {
            cboUnit_->setCurrentIndex(position);
            unit_ = cboUnit_->currentText();
        }
        lblAux2_->setText(FormatAdaptive(t.Auxiliaries.MeasuredValue.value(auxiliary_)) + QStringLiteral(" ;  ")
                          + (description.isEmpty() ? GetKindUnit(QuantityCode::V, true) : description));
    }
    SetResults();
}

void frmConc::SetResults()
{
    // The order matters: component_ is tested before it is used as an index for the molar mass.
    const bool ready = stream_ > 0 && component_ > 0 && auxiliary_ > 0 && cboUnit_->currentIndex() >= 0
        && gTask.Components.MolarMass.value(component_) > 0;
    cmdOK_->setEnabled(ready);
    // Cleared before the early returns, so that no value of a former choice stays beside the new
    // one.
    lblResIN2_->clear();
    lblResOUT2_->clear();
    if (!ready)
        return;
    int missing = 0;
    const QString code = ConcentrationEquation(mode_ == PickCode::WMS, stream_, component_, auxiliary_,
                                               cboUnit_->currentText(), missing);
    // The generator reports through missing that something it needs is absent; both results then
    // stay blank.
    if (missing > 0)
        return;
    const QString shown = ConvertExpression(code, false);
    const bool model = gEdit.Kind == 1;
    QString value;
    int error = 0;
    // The two evaluations differ only in the fifth argument, true for the IN value and false for
    // the OUT value. The second runs only when gTask.Solved is nonzero; otherwise its label stays
    // empty.
    EvaluateEquationText(QString(), txtName_->text(), shown, model, true, value, true, error);
    ShowResult(lblResIN2_, value, error, lblResIN_);
    if (gTask.Solved != 0) {
        EvaluateEquationText(QString(), txtName_->text(), shown, model, false, value, true, error);
        ShowResult(lblResOUT2_, value, error, lblResOUT_);
    }
}

bool frmConc::DataOK()
{
    // The checks stop at the first failure, and each one after the name check passes Fail the
    // control the message belongs to.
    if (!NameOK())
        return false;
    if (component_ <= 0) {
        Fail(T(423) + u'\n' + T(41), cboComp_);
        return false;
    }
    if (auxiliary_ <= 0) {
        Fail(lblAux_->text() + u'\n' + T(729), cmdAux_);
        return false;
    }
    if (cboUnit_->currentIndex() < 0) {
        Fail(T(423) + u'\n' + T(41), cboUnit_);
        return false;
    }
    const TaskModel& t = gTask;
    // Only basis 0 needs the molar masses of the stream's other components; with another basis the
    // checks end here.
    if (t.ConcBasis.value(master()) != 0)
        return true;
    // The mass of component 1 stands in for the whole list: when it is not positive, all are
    // resolved before the loop looks at them one by one.
    if (!(t.Components.MolarMass.value(1) > 0)) {
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
    }
    for (int i = 1; i <= t.Components.Count; ++i) {
        // A component fixed at zero in this stream may lack a molar mass. With masses 44, 0 and 0
        // and only the second component fixed at zero, the loop passes the first two and fails on
        // the third, naming it in the message.
        if (IsComponentFixedAtZero(master(), i) || t.Components.MolarMass.value(i) > 0)
            continue;
        Fail(T(126) + QStringLiteral(" \"") + t.Components.Name.value(i) + QStringLiteral("\":\n") + T(1277)
                 + QStringLiteral(" - ") + T(1806),
             cboComp_);
        return false;
    }
    return true;
}

QString frmConc::AcceptData()
{
    int missing = 0;
    // Uses the same arguments as the preview in SetResults, so the accepted text is the one whose
    // values were shown. It is returned as generated, without the conversion the preview applies
    // before evaluating. A new input must be added to both calls.
    return ConcentrationEquation(mode_ == PickCode::WMS, stream_, component_, auxiliary_,
                                 cboUnit_->currentText(), missing);
}

}  // namespace voran
