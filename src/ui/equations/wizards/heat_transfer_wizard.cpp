/*
 * Builds the equation for the heat transfer coefficient of one heat stream, drawn from the hot
 * node it leaves to the cold node it enters. gWizardStream and gWizardStreamName must be set
 * before the wizard is constructed, since the constructor reads the two nodes and fills the lists
 * from them. Choosing a material stream selects the temperature recorded for it in
 * streamTemperature_, and a chosen temperature shows its measured value. On OK, DataOK checks the
 * fields and AcceptData hands the four temperatures, the area, the passes and the kind of mean
 * difference to HtcEquationText.
 */
#include "ui/equations/wizards/heat_transfer_wizard.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/equations/wizards/wizard_texts.h"
#include "ui/main/list_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// Creates a control owned by its parent and gives it an object name, by which findChild can reach
// it later even when no member keeps the pointer.
template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The heat stream between the two nodes, drawn as an arrow from the hot
// side to the cold side.
class SchemaArrow : public QWidget {
public:
    // The widget has no content that would give it a size, so without a minimum the layout could
    // squeeze the arrow away.
    explicit SchemaArrow(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(192, 0, 0), 2));
        const int y = height() / 2;
        // The line stops short of the tip so that its thick end stays inside the head. At 120 by
        // 24 it runs from 4 to 114 at height 12, and the head reaches from 106 to its tip at 116.
        p.drawLine(4, y, width() - 6, y);
        p.setBrush(QColor(192, 0, 0));
        const QPoint head[] = {{width() - 4, y}, {width() - 14, y - 5}, {width() - 14, y + 5}};
        p.drawPolygon(head, 3);
    }
};

// A variable's measured value and the unit, as the value labels show it.
QString ValueText(double value, const QString& unit)
{
    // Narrowing to float and printing 7 significant digits hides digits beyond single precision:
    // one third shows as 0.3333333, and 12345678 as 1.234568e+07.
    return QString::number(float(value), 'g', 7) + u' ' + unit;
}

}  // namespace

// The order matters: the controls come first, then LoadSlot, then the nodes and their lists.
// DescForm needs the description box loaded and both nodes known.
frmHTC2::frmHTC2(QWidget* parent) : EquationWizard(QStringLiteral("frmHTC2"), 1, parent)
{
    fraSchema_ = Named<QGroupBox>(this, "fraSchema");
    lblSN1_ = Named<QLabel>(fraSchema_, "lblSN1");
    lblSN2_ = Named<QLabel>(fraSchema_, "lblSN2");
    for (QLabel* l : {lblSN1_, lblSN2_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
    }
    lblHot_ = Named<QLabel>(fraSchema_, "lblHot");
    lblHot_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    lblCold_ = Named<QLabel>(fraSchema_, "lblCold");
    lblCold_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192)"));
    // The width hint follows a fixed 12 characters instead of the longest item, so long stream
    // names do not widen the window.
    auto combo = [this](const char* name) {
        auto* box = Named<QComboBox>(fraSchema_, name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        return box;
    };
    cboHotIn_ = combo("cboHotIn");
    cboHotOut_ = combo("cboHotOut");
    cboColdIn_ = combo("cboColdIn");
    cboColdOut_ = combo("cboColdOut");
    cboHotTempIn_ = combo("cboHotTempIn");
    cboHotTempOut_ = combo("cboHotTempOut");
    cboColdTempIn_ = combo("cboColdTempIn");
    cboColdTempOut_ = combo("cboColdTempOut");
    lblHotTempIn2_ = Named<QLabel>(fraSchema_, "lblHotTempIn2");
    lblHotTempOut2_ = Named<QLabel>(fraSchema_, "lblHotTempOut2");
    lblColdTempIn2_ = Named<QLabel>(fraSchema_, "lblColdTempIn2");
    lblColdTempOut2_ = Named<QLabel>(fraSchema_, "lblColdTempOut2");
    lblHotTempIn_ = Named<QLabel>(fraSchema_, "lblHotTempIn");
    lblHotTempOut_ = Named<QLabel>(fraSchema_, "lblHotTempOut");
    lblColdTempIn_ = Named<QLabel>(fraSchema_, "lblColdTempIn");
    lblColdTempOut_ = Named<QLabel>(fraSchema_, "lblColdTempOut");
    lblHeatFlux_ = Named<QLabel>(fraSchema_, "lblHeatFlux");
    lblHeatFlux2_ = Named<QLabel>(fraSchema_, "lblHeatFlux2");
    lblHeatDuty_ = Named<QLabel>(fraSchema_, "lblHeatDuty");
    lblHeatDuty2_ = Named<QLabel>(fraSchema_, "lblHeatDuty2");
    for (QLabel* l : {lblHeatFlux2_, lblHeatDuty2_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // The grid has seven columns: 0 to 2 for the hot side, 3 for the arrow and 4 to 6 for the cold
    // side.
    auto* schema = new QGridLayout(fraSchema_);
    // Hot side at the left, the heat stream in the middle, cold side at the right.
    schema->addWidget(lblHot_, 0, 0, 1, 3, Qt::AlignCenter);
    schema->addWidget(lblCold_, 0, 4, 1, 3, Qt::AlignCenter);
    schema->addWidget(lblSN1_, 1, 0, 1, 3);
    schema->addWidget(lblSN2_, 1, 4, 1, 3);
    // Lays out one side in rows 2 to 5: entering stream, its temperature, leaving stream, its
    // temperature. A stream box spans two columns, while a temperature box leaves the second to
    // its value label. The stream captions are created here and kept in no member, so DescForm
    // finds them by the names passed in.
    const auto side = [&](int column, const char* inName, const char* outName, QComboBox* in, QComboBox* out,
                          QLabel* tempInLabel, QComboBox* tempIn, QLabel* tempInValue, QLabel* tempOutLabel,
                          QComboBox* tempOut, QLabel* tempOutValue) {
        schema->addWidget(Named<QLabel>(fraSchema_, inName), 2, column);
        schema->addWidget(in, 2, column + 1, 1, 2);
        schema->addWidget(tempInLabel, 3, column);
        schema->addWidget(tempIn, 3, column + 1);
        schema->addWidget(tempInValue, 3, column + 2);
        schema->addWidget(Named<QLabel>(fraSchema_, outName), 4, column);
        schema->addWidget(out, 4, column + 1, 1, 2);
        schema->addWidget(tempOutLabel, 5, column);
        schema->addWidget(tempOut, 5, column + 1);
        schema->addWidget(tempOutValue, 5, column + 2);
    };
    side(0, "lblHotIn", "lblHotOut", cboHotIn_, cboHotOut_, lblHotTempIn_, cboHotTempIn_, lblHotTempIn2_,
         lblHotTempOut_, cboHotTempOut_, lblHotTempOut2_);
    side(4, "lblColdIn", "lblColdOut", cboColdIn_, cboColdOut_, lblColdTempIn_, cboColdTempIn_, lblColdTempIn2_,
         lblColdTempOut_, cboColdTempOut_, lblColdTempOut2_);
    auto* middle = new QVBoxLayout;
    auto* flux = new QHBoxLayout;
    flux->addWidget(lblHeatFlux_);
    flux->addWidget(lblHeatFlux2_);
    flux->addStretch(1);
    auto* duty = new QHBoxLayout;
    duty->addWidget(lblHeatDuty_);
    duty->addWidget(lblHeatDuty2_);
    duty->addStretch(1);
    middle->addLayout(flux);
    middle->addWidget(new SchemaArrow(fraSchema_));
    middle->addLayout(duty);
    schema->addLayout(middle, 1, 3, 1, 1);
    schema->setColumnMinimumWidth(3, 160);
    // Room for a value is reserved, so that the layout keeps its shape while the labels are still
    // empty.
    for (QLabel* l : {lblHotTempIn2_, lblHotTempOut2_, lblColdTempIn2_, lblColdTempOut2_})
        l->setMinimumWidth(90);

    fraConstruct_ = Named<QGroupBox>(this, "fraConstruct");
    lblArea_ = Named<QLabel>(fraConstruct_, "lblArea");
    txtArea_ = Named<QLineEdit>(fraConstruct_, "txtArea");
    InstallValueFieldFilter(txtArea_);
    // Sends the key presses of the area box to eventFilter below.
    txtArea_->installEventFilter(this);
    lblPasses_ = Named<QLabel>(fraConstruct_, "lblPasses");
    cboPasses_ = Named<QComboBox>(fraConstruct_, "cboPasses");
    auto* construct = new QGridLayout(fraConstruct_);
    construct->addWidget(lblArea_, 0, 0);
    construct->addWidget(txtArea_, 0, 1);
    construct->addWidget(lblPasses_, 1, 0);
    construct->addWidget(cboPasses_, 1, 1);

    fraDifference_ = Named<QGroupBox>(this, "fraDifference");
    // Radio buttons with the same parent exclude each other, so the two need no button group.
    optDifference0_ = new QRadioButton(QStringLiteral("LMTD"), fraDifference_);
    optDifference0_->setObjectName(QStringLiteral("optDifference(0)"));
    optDifference1_ = new QRadioButton(QStringLiteral("AMTD"), fraDifference_);
    optDifference1_->setObjectName(QStringLiteral("optDifference(1)"));
    auto* difference = new QVBoxLayout(fraDifference_);
    difference->addWidget(optDifference0_);
    difference->addWidget(optDifference1_);

    fraHTC_ = Named<QGroupBox>(this, "fraHTC");
    lblHTC_ = Named<QLabel>(fraHTC_, "lblHTC");
    txtHTC_ = Named<QLineEdit>(fraHTC_, "txtHTC");
    StyleVariableBox(txtHTC_);
    cmdHTC_ = Named<QPushButton>(fraHTC_, "cmdHTC");
    cmdHTC_->setText(QStringLiteral("HTC*"));
    cmdHTC2_ = Named<QPushButton>(fraHTC_, "cmdHTC2");
    for (QPushButton* b : {cmdHTC_, cmdHTC2_})
        b->setAutoDefault(false);
    auto* htc = new QGridLayout(fraHTC_);
    htc->addWidget(lblHTC_, 0, 0);
    htc->addWidget(txtHTC_, 0, 1);
    htc->addWidget(cmdHTC_, 0, 2);
    htc->addWidget(cmdHTC2_, 0, 3);
    // The box itself is disabled, so these two buttons are the way to fill it: one offers the HTC2
    // kind, the other the kind V.
    ConnectPickerButtons(cmdHTC_, PickCode::HTC2, cmdHTC2_, PickCode::V, txtHTC_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblEquation_, 0, 0);
    grid->addWidget(lblDesc_, 0, 1, 1, 2);
    grid->addWidget(txtName_, 1, 0);
    grid->addWidget(txtDesc_, 1, 1, 1, 2);
    grid->addWidget(fraSchema_, 2, 0, 1, 3);
    grid->addWidget(fraConstruct_, 3, 0);
    grid->addWidget(fraDifference_, 3, 1);
    grid->addWidget(fraHTC_, 3, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    grid->addLayout(buttons, 0, 3, 4, 1);

    // The streams and their temperatures.
    const QList<std::tuple<QComboBox*, QComboBox*, QLabel*>> pairs = {
        {cboHotIn_, cboHotTempIn_, lblHotTempIn2_},
        {cboHotOut_, cboHotTempOut_, lblHotTempOut2_},
        {cboColdIn_, cboColdTempIn_, lblColdTempIn2_},
        {cboColdOut_, cboColdTempOut_, lblColdTempOut2_},
    };
    // Each stream box is tied to the temperature box and value label it drives. The captures copy
    // the pointers, so the handlers do not depend on `pairs`, which ends with the constructor. The
    // activated signal comes from a user's choice only, not from setCurrentIndex.
    for (const auto& [stream, temperature, value] : pairs) {
        connect(stream, &QComboBox::activated, this,
                [this, stream = stream, temperature = temperature, value = value] {
                    StreamClicked(stream, temperature, value);
                });
        connect(temperature, &QComboBox::activated, this, [this, temperature = temperature, value = value] {
            TemperatureClicked(temperature, value);
        });
    }

    // Load.
    LoadSlot();
    const TaskModel& t = gTask;
    // The from-node of the heat stream is the hot side and the to-node the cold side, whatever
    // temperatures are measured there.
    nodeA_ = t.FromNode.value(gWizardStream);
    nodeB_ = t.ToNode.value(gWizardStream);
    lblHeatFlux2_->setText(gWizardStreamName);
    lblHeatDuty2_->setText(ValueText(t.Streams.MeasuredValue.value(gWizardStream),
                                     ComposeRateUnit(t.Units.FlowRate, t.Units.Energy)));
    lblSN1_->setText(t.Nodes.Id.value(nodeA_));
    lblSN2_->setText(t.Nodes.Id.value(nodeB_));
    FillSide(nodeA_, cboHotIn_, cboHotOut_, cboHotTempIn_, cboHotTempOut_);
    FillSide(nodeB_, cboColdIn_, cboColdOut_, cboColdTempIn_, cboColdTempOut_);
    for (const auto& [stream, temperature, value] : pairs) {
        // Added after FillSide, which clears the boxes. FillSide leaves at least one item,
        // possibly blank, so this entry never becomes current by being the first.
        AddAllItemsEntry(temperature);
        value->clear();
        // A single stream leaves nothing to choose. StreamClicked is called directly because
        // selecting in code does not send activated.
        if (stream->count() == 1) {
            stream->setCurrentIndex(0);
            StreamClicked(stream, temperature, value);
        }
        // With nothing selected the tag is -1, so a cancelled picker returns the box to no
        // selection rather than to its first item.
        temperature->setProperty("tag", temperature->currentIndex());
    }
    const Table2D<QString> passes = ListTubePassOptions(nullptr);
    // The upper bound is inclusive. Every row is added in order, because AcceptData passes on the
    // row position and not the text.
    for (int row = 0; row <= passes.Upper1(); ++row)
        cboPasses_->addItem(passes.At(row, 0));
    // Preselects the second option. If the table had only one row, the box would end up without a
    // selection and DataOK would refuse it.
    cboPasses_->setCurrentIndex(1);
    LoadForm(151);
    optDifference0_->setChecked(true);
}

// Nodes named A and B give a caption with "A -> B: " between two texts. SetCaption also uses it as
// the description when that box is empty, so a new equation names its two nodes.
void frmHTC2::DescForm()
{
    const TaskModel& t = gTask;
    SetCaption(T(542) + u' ' + t.Nodes.Id.value(nodeA_) + QStringLiteral(" -> ") + t.Nodes.Id.value(nodeB_)
               + QStringLiteral(": ") + T(1104));
    fraSchema_->setTitle(T(125));
    lblHot_->setText(T(441));
    lblCold_->setText(T(442));
    // These names must match those given to the constructor's layout helper; an unmatched name
    // would make findChild return null and the call would fail.
    for (const char* name : {"lblHotIn", "lblHotOut", "lblColdIn", "lblColdOut"})
        findChild<QLabel*>(QLatin1String(name))->setText(T(132));
    for (QLabel* l : {lblHotTempIn_, lblColdTempIn_})
        l->setText(T(1707));
    for (QLabel* l : {lblHotTempOut_, lblColdTempOut_})
        l->setText(T(1708));
    lblHeatFlux_->setText(T(132) + u':');
    lblHeatDuty_->setText(T(193) + u':');
    for (QComboBox* b : {cboHotIn_, cboHotOut_, cboColdIn_, cboColdOut_})
        b->setToolTip(T(1468));
    // The list type is spelled out because combo boxes and a line edit have no common type that
    // could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*> {cboHotTempIn_, cboHotTempOut_, cboColdTempIn_,
                                                       cboColdTempOut_, txtArea_})
        w->setToolTip(T(1469));
    // The exchanger's construction: its area and passes.
    fraConstruct_->setTitle(T(542) + QStringLiteral(": "));
    lblArea_->setText(T(214) + QStringLiteral(" [") + GetKindUnit(QuantityCode::A) + u']');
    lblPasses_->setText(T(913));
    cboPasses_->setToolTip(T(1632));
    // The colon and space at the end separate this title from the field label when DataOK joins
    // the two in a message.
    fraHTC_->setTitle(QStringLiteral("HTC: "));
    fraHTC_->setToolTip(T(1104));
    lblHTC_->setText(T(223));
    cmdHTC_->setToolTip(PrefixTip(KindCode(Kind::HTC)));
    fraDifference_->setTitle(T(2280) + u':');
    optDifference0_->setToolTip(T(2246));
    optDifference1_->setToolTip(T(2279));
}

// Fills the four boxes of one side from the streams at its node. In a table row, column 0 holds a
// direction letter followed by the stream name and column 2 the temperature: "iS1" is stream S1
// entering, and any letter but "i" means leaving. streamTemperature_ is not cleared, because the
// entries of both sides are needed together.
void frmHTC2::FillSide(int node, QComboBox* in, QComboBox* out, QComboBox* tempIn, QComboBox* tempOut)
{
    for (QComboBox* b : {in, out, tempIn, tempOut})
        b->clear();
    const Table2D<QString> table = GetNodeStreamTable(node);
    QList<QStringList> rows;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (!table.At(r, 0).isEmpty())
            rows.append({table.At(r, 0), table.At(r, 2)});
    // Sorting on the text with its direction letter puts the streams of each direction in name
    // order, with upper and lower case kept apart.
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    QStringList inNames;
    QStringList outNames;
    for (const QStringList& row : rows) {
        const bool entering = row[0].startsWith(u'i');
        const QString stream = row[0].mid(1);
        (entering ? in : out)->addItem(stream);
        const QString temperature = row[1].trimmed();
        // Recorded even when blank, which StreamClicked reads as no temperature. A stream met at
        // both nodes keeps the entry inserted last.
        streamTemperature_.insert(stream, temperature);
        QStringList& names = entering ? inNames : outNames;
        // Streams may share a temperature, so each name is listed once per direction, ignoring
        // case: "T1" and "t1" give one item.
        if (!temperature.isEmpty()
            && std::none_of(names.begin(), names.end(), [&](const QString& n) {
                   return n.compare(temperature, Qt::CaseInsensitive) == 0;
               }))
            names.append(temperature);
    }
    // A blank item stands in for an empty list, so that the all-items entry added later does not
    // select itself.
    tempIn->addItems(inNames.isEmpty() ? QStringList {QString()} : inNames);
    tempOut->addItems(outNames.isEmpty() ? QStringList {QString()} : outNames);
    // Adding the first item made it current; this takes the selection back, so that the user has
    // to choose.
    for (QComboBox* b : {in, out, tempIn, tempOut})
        b->setCurrentIndex(-1);
}

// A stream without a temperature, or with one not in the list, leaves the temperature box and its
// value as they are.
void frmHTC2::StreamClicked(QComboBox* stream, QComboBox* temperature, QLabel* value)
{
    const QString name = streamTemperature_.value(stream->currentText());
    if (name.isEmpty())
        return;
    const int found = FindListItem(name, ComboBoxControl(temperature));
    if (found < 0)
        return;
    temperature->setCurrentIndex(found);
    // Keeps the remembered position in step, so that a cancelled picker comes back to this
    // temperature.
    temperature->setProperty("tag", found);
    ShowTemperature(temperature, value);
}

void frmHTC2::TemperatureClicked(QComboBox* temperature, QLabel* value)
{
    if (gBusy)
        return;
    // The result is not needed: after an ordinary choice, a pick or a cancel, the box holds the
    // temperature whose value is to be shown.
    AllItemsClicked(temperature, PickCode::T);
    ShowTemperature(temperature, value);
}

void frmHTC2::ShowTemperature(QComboBox* temperature, QLabel* value)
{
    const VariableList& list = gTask.Temperatures;
    const QString name = temperature->currentText().trimmed();
    // Index 0 stands for no temperature, so a blank or unknown name empties the label instead of
    // leaving the previous value there.
    const int i = name.isEmpty() ? 0 : FindInArray(1, name, list.Name);
    value->setText(i > 0 ? ValueText(list.MeasuredValue.value(i), gTask.Units.Temperature) : QString());
}

bool frmHTC2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtArea_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return in the area box moves on to the passes. Answering true consumes the key, so
        // neither the box nor the dialog acts on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cboPasses_->setFocus();
            return true;
        }
    }
    return EquationWizard::eventFilter(watched, event);
}

// Checks in a fixed order and stops at the first failure, with the focus on the field to correct.
// AcceptData repeats none of these checks and relies on them.
bool frmHTC2::DataOK()
{
    if (!NameOK())
        return false;
    const std::tuple<QComboBox*, QLabel*, QLabel*> temperatures[] = {
        {cboHotTempIn_, lblHot_, lblHotTempIn_},
        {cboHotTempOut_, lblHot_, lblHotTempOut_},
        {cboColdTempIn_, lblCold_, lblColdTempIn_},
        {cboColdTempOut_, lblCold_, lblColdTempOut_},
    };
    for (const auto& [box, side, label] : temperatures)
        if (box->currentText().trimmed().isEmpty()) {
            Fail(side->text() + QStringLiteral(" - ") + label->text() + QStringLiteral(": \n") + T(256), box);
            return false;
        }
    double area = 0;
    // Written as a negated comparison so that a value that is not a number fails too, along with 0
    // and negative areas.
    if (!TryParseNumber(txtArea_->text(), area) || !(area > 0)) {
        Fail(fraConstruct_->title() + lblArea_->text() + u'\n' + T(514), txtArea_);
        return false;
    }
    if (cboPasses_->currentText().isEmpty()) {
        Fail(fraConstruct_->title() + lblPasses_->text() + u'\n' + T(1230), cboPasses_);
        return false;
    }
    if (txtHTC_->text().trimmed().isEmpty()) {
        // The focus goes to the picker button, because the disabled box cannot take it.
        Fail(fraHTC_->title() + lblHTC_->text() + u'\n' + T(729), cmdHTC_);
        return false;
    }
    return true;
}

QString frmHTC2::AcceptData()
{
    double area = 0;
    TryParseNumber(txtArea_->text(), area);
    // The passes go out as a position in the option list, so the second option is sent as 1 and a
    // missing selection, -1, as 0. The last argument is true for AMTD and false for LMTD.
    return HtcEquationText(gWizardStreamName, txtHTC_->text().trimmed(), area, cboHotTempIn_->currentText().trimmed(),
                           cboHotTempOut_->currentText().trimmed(), cboColdTempIn_->currentText().trimmed(),
                           cboColdTempOut_->currentText().trimmed(), std::max(cboPasses_->currentIndex(), 0),
                           optDifference1_->isChecked());
}

}  // namespace voran
