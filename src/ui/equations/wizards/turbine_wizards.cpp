/*
 * Serves two related equations with one form: the turbine efficiency and, when stodola is set, the
 * Stodola law. Each side of the turbine is a column of five boxes with fixed indices: 0 stream, 1
 * property method, 2 temperature, 3 pressure, 4 wetness. The constructor builds the boxes and
 * fills them from the water streams of the current heat node. Choosing a stream then presets the
 * other boxes of its side, and choosing a method enables or disables its variables. DataOK checks
 * both sides, and AcceptData hands the trimmed texts to the function that composes the equation.
 */
#include "ui/equations/wizards/turbine_wizards.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/pick_kinds.h"
#include "ui/equations/wizards/wizard_texts.h"
#include "ui/main/list_controls.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace voran {

namespace {

// The two faces of the form have help pages of their own.
constexpr int kEfficiencyHelpContext = 150;
constexpr int kStodolaHelpContext = 183;

QString T(int n) { return GetText(n); }

// Comparison ignores case and the first spelling is kept: "T1" followed by "t1 " leaves only "T1".
// Blank names are dropped, so the lists passed to Fill hold no empty entries.
void AddUnique(QStringList& names, const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    for (const QString& have : names)
        if (have.compare(n, Qt::CaseInsensitive) == 0)
            return;
    names.append(n);
}

// The position of a method name among the enthalpy methods, for a name of
// the form "*(*)"; 0 otherwise.
int MethodF2Position(const QString& name)
{
    if (!name.contains(u'(') || !name.endsWith(u')'))
        return 0;
    // Called before the table is read, so that the search does not depend on an earlier use of the
    // methods. Positions count from 1, which leaves 0 free to mean not found.
    EnsurePropertyMethods();
    for (int k = 1; k <= gMethodsF2.Count; ++k)
        if (gMethodsF2.Names.value(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

}  // namespace

frmTurbine::frmTurbine(bool stodola, QWidget* parent)
    : EquationWizard(stodola ? QStringLiteral("frmStod") : QStringLiteral("frmTE"), 0, parent), stodola_(stodola)
{
    // The kind selects the variant of the equation and is held to 0 to 2: a value of 5 gives 2,
    // and -1 gives 0. On the efficiency face, 2 shows the ideal-state frame in place of the
    // efficiency box.
    page_ = std::clamp(gEdit.Kind, 0, 2);
    fraInput_ = new QGroupBox(this);
    fraInput_->setObjectName(QStringLiteral("fraInput"));
    fraOutput_ = new QGroupBox(this);
    fraOutput_->setObjectName(QStringLiteral("fraOutput"));
    // Side 0 is the input and side 1 the output. Both faces create all ten boxes and merely hide
    // what the Stodola law does not use, so the indices mean the same throughout the class.
    for (int side = 0; side < 2; ++side) {
        QGroupBox* frame = side == 0 ? fraInput_ : fraOutput_;
        auto* grid = new QGridLayout(frame);
        for (int i = 0; i < 5; ++i) {
            auto* label = new QLabel(frame);
            label->setObjectName(IndexedName(side == 0 ? "Label1" : "Label2", i));
            auto* box = new QComboBox(frame);
            box->setObjectName(IndexedName(side == 0 ? "cboInput" : "cboOutput", i));
            box->setMinimumContentsLength(12);
            (side == 0 ? label1_ : label2_)[i] = label;
            (side == 0 ? input_ : output_)[i] = box;
            grid->addWidget(label, i, 0);
            grid->addWidget(box, i, 1);
            // The Stodola law reads the input's stream, T and P and the output's P only.
            const bool shown = !stodola || i == 0 || i == 3 || (side == 0 && i == 2);
            label->setVisible(shown);
            box->setVisible(shown);
            const bool output = side == 1;
            // The activated signal comes only from a choice by the user, not from setCurrentIndex,
            // so filling the boxes in code does not trigger Clicked. The side and index are
            // captured by value because the loop variables are gone by the time it fires.
            connect(box, &QComboBox::activated, this, [this, output, i] { Clicked(output, i); });
        }
    }
    fraCalcul_ = new QGroupBox(this);
    fraCalcul_->setObjectName(QStringLiteral("fraCalcul"));
    txtEffic_ = new QLineEdit(fraCalcul_);
    txtEffic_->setObjectName(QStringLiteral("txtEffic"));
    StyleVariableBox(txtEffic_);
    cmdEffic_ = new QPushButton(QLatin1String(stodola ? kStodolaConstantPrefix : kEfficiencyPrefix) + u'*', fraCalcul_);
    cmdEffic_->setObjectName(QStringLiteral("cmdEffic"));
    cmdEffic2_ = new QPushButton(fraCalcul_);
    cmdEffic2_->setObjectName(QStringLiteral("cmdEffic2"));
    auto* calcul = new QGridLayout(fraCalcul_);
    calcul->addWidget(txtEffic_, 0, 0);
    calcul->addWidget(cmdEffic_, 0, 1);
    calcul->addWidget(cmdEffic2_, 0, 2);
    // The first button offers only the kind that suits this face, the second all variables.
    ConnectPickerButtons(cmdEffic_, stodola ? PickCode::VID2 : PickCode::VID, cmdEffic2_, PickCode::V, txtEffic_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblEquation_, 0, 0);
    grid->addWidget(lblDesc_, 0, 1);
    grid->addWidget(txtName_, 1, 0);
    grid->addWidget(txtDesc_, 1, 1);
    grid->addWidget(fraInput_, 2, 0);
    grid->addWidget(fraOutput_, 2, 1);
    grid->addWidget(fraCalcul_, 3, 0, 1, 2);
    if (!stodola) {
        fraIdeal_ = new QGroupBox(this);
        fraIdeal_->setObjectName(QStringLiteral("fraIdeal"));
        auto* ideal = new QGridLayout(fraIdeal_);
        // Builds one line of the ideal frame: caption, box and two picker buttons. The box and the
        // first button are returned for the members; the second button is reached only through its
        // connection and belongs to the frame.
        const auto row = [&](int r, const char* text, const char* boxName, const char* first, const char* second,
                             PickCode kind, PickCode allKind, const char* prefix) {
            auto* box = new QLineEdit(fraIdeal_);
            box->setObjectName(QLatin1String(boxName));
            StyleVariableBox(box);
            auto* a = new QPushButton(QLatin1String(prefix) + u'*', fraIdeal_);
            a->setObjectName(QLatin1String(first));
            a->setToolTip(PrefixTip(QLatin1String(prefix)));
            auto* b = new QPushButton(fraIdeal_);
            b->setObjectName(QLatin1String(second));
            ideal->addWidget(new QLabel(QLatin1String(text), fraIdeal_), r, 0);
            ideal->addWidget(box, r, 1);
            ideal->addWidget(a, r, 2);
            ideal->addWidget(b, r, 3);
            ConnectPickerButtons(a, kind, b, allKind, box);
            return std::pair {box, a};
        };
        std::tie(txtIdealT_, cmdIdealT_) =
            row(0, "T:", "txtIdealT", "cmdIdealT", "cmdIdealT2", PickCode::TID, PickCode::T, kIdealTemperaturePrefix);
        std::tie(txtIdealX_, cmdIdealX_) =
            row(1, "X:", "txtIdealX", "cmdIdealX", "cmdIdealX2", PickCode::XID, PickCode::X, kIdealWetnessPrefix);
        // Takes the same grid cells as fraCalcul_, so the two must not be visible together; the
        // opposite tests on page_ ensure that.
        grid->addWidget(fraIdeal_, 3, 0, 1, 2);
        fraIdeal_->setVisible(page_ == 2);
    }
    fraCalcul_->setVisible(page_ != 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    grid->addLayout(buttons, 0, 2, 4, 1);

    // Load.
    LoadSlot();
    const TaskModel& t = gTask;
    // Two different numbers are in play: gWizardHeatNode is the position in the heat node tables,
    // and node_ is the node number stored there. Stream lookups take node_, while StreamVars is
    // indexed by the position.
    node_ = t.HeatNodes.Node.value(gWizardHeatNode);
    const Table2D<QString> table = GetNodeStreamTable(node_);
    QList<QStringList> rows;
    // Upper1 is the last valid row, hence the inclusive bound. Rows without a first column are
    // unused.
    for (int r = 0; r <= table.Upper1(); ++r)
        if (!table.At(r, 0).isEmpty())
            rows.append({table.At(r, 0), table.At(r, 1), table.At(r, 2), table.At(r, 3), table.At(r, 4)});
    // The first column starts with the direction letter, so sorting by it groups the streams by
    // direction and then orders them by name.
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    std::array<QStringList, 3> in;
    std::array<QStringList, 3> out;
    input_[0]->clear();
    output_[0]->clear();
    for (const QStringList& row : rows) {
        // Only water and steam streams are offered; other fluids are passed over together with
        // their variables.
        if (!row[1].startsWith(QLatin1String("H2O"), Qt::CaseInsensitive))
            continue;
        // A leading "i" marks an entering stream, and any other letter sends the row to the
        // output. The letter is then cut off: "iS1" puts "S1" into the input box.
        const bool entering = row[0].startsWith(u'i');
        (entering ? input_ : output_)[0]->addItem(row[0].mid(1));
        // Columns 2, 3 and 4 hold the temperature, pressure and wetness names. They match the box
        // indices, so for v = 1 the pressure of column 3 ends up in box 3.
        for (int v = 0; v < 3; ++v)
            AddUnique((entering ? in : out)[v], row[2 + v]);
    }
    const Table2D<QString> methods = ListPropertyMethods();
    QStringList methodNames;
    for (int r = 0; r <= methods.Upper1(); ++r)
        methodNames.append(methods.At(r, 0));
    // The braces copy the two arrays, but the copies hold pointers to the same boxes, so the
    // changes reach the form.
    for (const Side& side : {input_, output_}) {
        side[1]->clear();
        side[1]->addItems(methodNames);
        // No entry is selected at first, so the current text is empty and SideOK refuses a method
        // box that was never touched.
        side[0]->setCurrentIndex(-1);
        side[1]->setCurrentIndex(-1);
    }
    for (int v = 0; v < 3; ++v) {
        Fill(input_, 2 + v, in[v]);
        Fill(output_, 2 + v, out[v]);
    }
    LoadForm(stodola ? kStodolaHelpContext : kEfficiencyHelpContext);
}

// Gives the box a blank entry at 0, the names from 1 on and the all-items entry at the end. The
// previous gBusy is restored rather than cleared, so a caller that had already set it keeps its
// protection. The "tag" property records the selected position, as Clicked does when it presets a
// box.
void frmTurbine::Fill(const Side& side, int index, const QStringList& names)
{
    QComboBox* box = side[index];
    const bool busy = gBusy;
    gBusy = true;
    box->clear();
    box->addItem(QString());
    if (!names.isEmpty() && !names.first().isEmpty())
        box->addItems(names);
    AddAllItemsEntry(box);
    box->setCurrentIndex(0);
    box->setProperty("tag", 0);
    gBusy = busy;
}

// Covers only the three variable boxes; the stream and method boxes have no kind to pick from.
PickCode frmTurbine::GetDstTP(int index)
{
    switch (index) {
    case 2: return PickCode::T;
    case 3: return PickCode::P;
    case 4: return PickCode::X;
    default: return PickCode::None;
    }
}

void frmTurbine::DescForm()
{
    const QString title = T(stodola_ ? 2315 : 2267);
    SetCaption(T(2266) + u' ' + gWizardNodeName + QStringLiteral(": ") + title);
    fraInput_->setTitle(T(517).toUpper() + QStringLiteral(": ") + T(443));
    fraOutput_->setTitle(T(517).toUpper() + QStringLiteral(": ") + T(444));
    const int labels[] = {132, 2091, 134, 135, 136};
    for (int i = 0; i < 5; ++i) {
        label1_[i]->setText(T(labels[i]));
        label2_[i]->setText(T(labels[i]));
    }
    input_[0]->setToolTip(T(1468));
    output_[0]->setToolTip(T(1468));
    fraCalcul_->setTitle(T(stodola_ ? 2316 : 2267) + QStringLiteral(": "));
    cmdEffic_->setToolTip(PrefixTip(QLatin1String(stodola_ ? kStodolaConstantPrefix : kEfficiencyPrefix)));
}

// The gBusy flag blocks a second entry while boxes are being changed, and it must be released at
// the end, or later clicks would be ignored.
void frmTurbine::Clicked(bool output, int index)
{
    if (gBusy)
        return;
    gBusy = true;
    const Side& side = output ? output_ : input_;
    if (index == 0) {
        const int k = FindStreamOfNode(side[0]->currentText(), node_);
        if (k > 0) {
            const TaskModel& t = gTask;
            const Table3D<int>& v = t.HeatNodes.StreamVars;
            EnsurePropertyMethods();
            // The order follows boxes 1 to 4, so names[e - 1] belongs to box e. The stored method
            // number can carry a sign, which is dropped to get the table position.
            const QString names[] = {
                gWaterMethods.Names.value(std::abs(v.At(gWizardHeatNode, k, kEndFunction))),
                t.Temperatures.Name.value(v.At(gWizardHeatNode, k, kEndTemperature)),
                t.Pressures.Name.value(v.At(gWizardHeatNode, k, kEndPressure)),
                t.Wetnesses.Name.value(v.At(gWizardHeatNode, k, kEndWetness)),
            };
            for (int e = 1; e <= 4; ++e) {
                const QString& name = names[e - 1];
                // An empty name selects entry 0, which is the blank one in boxes 2 to 4. A name
                // that is not in the list gives a negative position, and the box keeps its old
                // selection.
                const int position = name.trimmed().isEmpty() ? 0 : FindListItem(name, ComboBoxControl(side[e]));
                if (position < 0)
                    continue;
                side[e]->setCurrentIndex(position);
                side[e]->setProperty("tag", position);
                if (output)
                    side[e]->setEnabled(true);
            }
        }
    } else if (index == 1) {
        // Decides by position in the method list, not by name, so it relies on the order that
        // ListPropertyMethods delivers. The flags stand for temperature, pressure and wetness:
        // position 1 gives true, false, true and so disables box 3. From position 5 on, the output
        // keeps its state while the input loses the wetness.
        const int model = side[1]->currentIndex();
        std::array<bool, 3> enabled {true, true, true};
        bool change = true;
        if (model == 0)
            enabled = {false, true, true};
        else if (model == 1)
            enabled = {true, false, true};
        else if (model >= 2 && model <= 4)
            enabled = {true, true, false};
        else if (output)
            change = false;
        else
            enabled = {true, true, false};
        if (change)
            for (int v = 0; v < 3; ++v)
                side[2 + v]->setEnabled(enabled[v]);
    } else {
        // AllItemsClicked runs with the flag clear; it is set again only so that the branches end
        // alike.
        gBusy = false;
        AllItemsClicked(side[index], GetDstTP(index));
        gBusy = true;
    }
    gBusy = false;
}

// Stops at the first missing entry, and the message names the side through its frame title. On the
// efficiency face the stream is not required, because it only presets the other boxes and does not
// enter the equation.
bool frmTurbine::SideOK(bool output)
{
    const Side& side = output ? output_ : input_;
    QGroupBox* frame = output ? fraOutput_ : fraInput_;
    const auto fail = [&](int text, int index) {
        Fail(frame->title() + u'\n' + T(text), side[index]);
        return false;
    };
    const auto empty = [&](int index) { return side[index]->currentText().trimmed().isEmpty(); };
    // These checks cover only boxes this face shows: stream, temperature and pressure at the
    // input, pressure at the output.
    if (stodola_) {
        if (!output && empty(0))
            return fail(59, 0);
        if (!output && empty(2))
            return fail(256, 2);
        if (empty(3))
            return fail(257, 3);
        return true;
    }
    if (empty(1))
        return fail(255, 1);
    const int c = MethodF2Position(side[1]->currentText().trimmed());
    // Position 0 means the method is not in the F2 table, and every flag then reads 0.
    const auto flag = [c](int column) { return c > 0 ? int(gMethodsF2.Parameters.value(c)[column]) : 0; };
    // The temperature is the default requirement: it may be missing only if the method is in the
    // table and its flag is not 1. Pressure and wetness work the other way round and are demanded
    // only by a flag of 1. So for a method outside the table, c = 0, the temperature alone is
    // compulsory.
    if (empty(2) && !(c != 0 && flag(kNeedsTemperature) != 1))
        return fail(256, 2);
    if (empty(3) && flag(kNeedsPressure) == 1)
        return fail(257, 3);
    if (empty(4) && flag(kNeedsWetness) == 1)
        return fail(254, 4);
    return true;
}

bool frmTurbine::DataOK()
{
    // Short-circuit evaluation keeps it to one message: the output side is not examined until the
    // name and the input side have passed.
    if (!NameOK() || !SideOK(false) || !SideOK(true))
        return false;
    if (page_ != 2 && txtEffic_->text().trimmed().isEmpty()) {
        Fail(fraCalcul_->title() + u'\n' + T(729), cmdEffic_);
        return false;
    }
    return true;
}

// Only trims and passes on the texts; the checks are left to DataOK. The Stodola law takes single
// names, the efficiency a whole SteamSide for each end.
QString frmTurbine::AcceptData()
{
    const auto text = [](QComboBox* box) { return box->currentText().trimmed(); };
    if (stodola_)
        return StodolaText(page_, text(input_[0]), txtEffic_->text().trimmed(), text(input_[2]), text(input_[3]),
                           text(output_[3]));
    const auto side = [&](const Side& s) {
        // The method goes in twice, as list position and as name, followed by temperature,
        // pressure and wetness in box order.
        return SteamSide {s[1]->currentIndex(), text(s[1]), text(s[2]), text(s[3]), text(s[4])};
    };
    return TurbineEfficiencyText(page_, txtEffic_->text().trimmed(), side(input_), side(output_),
                                 txtIdealT_ ? txtIdealT_->text().trimmed() : QString(),
                                 txtIdealX_ ? txtIdealX_->text().trimmed() : QString());
}

}  // namespace voran
