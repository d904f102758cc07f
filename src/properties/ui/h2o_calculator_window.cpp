#include "properties/ui/h2o_calculator_window.h"

#include "core/messages/messages.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "properties/ui/h2o_export.h"
#include "ui/main/form_base.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kSteamCalculatorHelp = 142;

const H2OInput kInputs[kH2OInputCount] = {H2OInput::T, H2OInput::P, H2OInput::X};
const char* const kLetters[kH2OInputCount] = {"T", "P", "X"};
const char* const kInputCaptions[kH2OInputCount] = {"Temperature T:", "Pressure P:", "Wetness X:"};
// The value labels that take the colour of each input row.
const std::vector<int> kRowValueLabels[kH2OInputCount] = {{0, 5}, {1, 6}, {2}};

TaskModel TaskUnitsOfLoadedTask()
{
    TaskModel units;
    units.Units = gTask.Units;
    units.AtmPressure = gTask.AtmPressure;
    InitTaskUnits(units);
    return units;
}

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

frmH2O::frmH2O(QWidget* parent)
    : frmH2O(TaskUnitsOfLoadedTask().Units, pressureReferenceOf(TaskUnitsOfLoadedTask()), parent)
{
}

frmH2O::frmH2O(const TaskUnits& units, const PressureReference& reference, QWidget* parent)
    : QDialog(parent), calc_(units, reference)
{
    setObjectName(QStringLiteral("frmH2O"));
    setWindowTitle(QStringLiteral("Steam/Water/Ice Properties"));
    busy_ = true;
    BuildForm();
    for (H2OInput input : kInputs)
        ConnectInput(input);
    ShowState();
    busy_ = false;
    ApplyFormFont(this);
    SetHelpContextId(this, kSteamCalculatorHelp);
    // F1 reaches the form from whichever control has the focus.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void frmH2O::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void frmH2O::BuildForm()
{
    auto* layout = new QVBoxLayout(this);
    lblTitle_ = new QLabel(H2OCalculator::kTitle, this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle_->font();
    big.setBold(true);
    lblTitle_->setFont(big);
    layout->addWidget(lblTitle_);
    layout->addWidget(BuildDataFrame());
    layout->addWidget(BuildResultsFrame());
}

QGroupBox* frmH2O::BuildDataFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Model definition"), this);
    frame->setObjectName(QStringLiteral("fraData"));
    auto* grid = new QGridLayout(frame);
    auto* models = new QHBoxLayout;
    lblF_ = new QLabel(H2OCalculator::kModelLabel, frame);
    lblF_->setObjectName(QStringLiteral("lblF"));
    models->addWidget(lblF_);
    for (int k = 1; k <= 3; ++k) {
        auto* option = new QRadioButton(H2OCalculator::ModelCaption(k), frame);
        option->setObjectName(IndexedName("optF", k));
        optF_[size_t(k - 1)] = option;
        models->addWidget(option);
        connect(option, &QRadioButton::toggled, this, [this, k](bool checked) {
            if (!checked || busy_)
                return;
            calc_.SetMode(k);
            ShowState();
        });
    }
    models->addStretch();
    grid->addLayout(models, 0, 0, 1, 4);
    for (int i = 0; i < kH2OInputCount; ++i) {
        InputRow& row = rows_[size_t(i)];
        const QString letter = QLatin1String(kLetters[i]);
        row.label = new QLabel(QLatin1String(kInputCaptions[i]), frame);
        row.label->setObjectName(QStringLiteral("lbl") + letter);
        row.text = new QLineEdit(frame);
        row.text->setObjectName(QStringLiteral("txt") + letter);
        row.unit = new QComboBox(frame);
        row.unit->setObjectName(QStringLiteral("cbo") + letter);
        row.unit->addItems(H2OCalculator::UnitList(kInputs[i]));
        row.bar = new QScrollBar(Qt::Horizontal, frame);
        row.bar->setObjectName(QStringLiteral("hsb") + letter);
        row.bar->setRange(0, 100);
        row.bar->setMinimumWidth(160);
        grid->addWidget(row.label, i + 1, 0);
        grid->addWidget(row.text, i + 1, 1);
        grid->addWidget(row.unit, i + 1, 2);
        grid->addWidget(row.bar, i + 1, 3);
    }
    return frame;
}

QGroupBox* frmH2O::BuildResultsFrame()
{
    fraResults_ = new QGroupBox(H2OCalculator::kResultsCaption, this);
    fraResults_->setObjectName(QStringLiteral("fraResults"));
    auto* grid = new QGridLayout(fraResults_);
    for (int k = 0; k < kH2OResultRows; ++k) {
        lbL_[size_t(k)] = new QLabel(fraResults_);
        lbL_[size_t(k)]->setObjectName(IndexedName("lbL", k));
        lblV_[size_t(k)] = new QLabel(fraResults_);
        lblV_[size_t(k)]->setObjectName(IndexedName("lblV", k));
        lblV_[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblV_[size_t(k)]->setMinimumWidth(120);
        lblU_[size_t(k)] = new QLabel(fraResults_);
        lblU_[size_t(k)]->setObjectName(IndexedName("lblU", k));
        grid->addWidget(lbL_[size_t(k)], k, 0);
        grid->addWidget(lblV_[size_t(k)], k, 1);
        grid->addWidget(lblU_[size_t(k)], k, 2);
    }
    cmdExcel_ = new QPushButton(QStringLiteral("Excel"), fraResults_);
    cmdExcel_->setObjectName(QStringLiteral("cmdExcel"));
    grid->addWidget(cmdExcel_, kH2OResultRows, 2);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmH2O::ExportResults);
    return fraResults_;
}

void frmH2O::ConnectInput(H2OInput input)
{
    InputRow& row = rows_[size_t(input)];
    row.text->installEventFilter(this);
    row.bar->installEventFilter(this);
    connect(row.text, &QLineEdit::textChanged, this, [this, input](const QString& text) {
        if (busy_)
            return;
        InputRow& r = rows_[size_t(input)];
        const QString kept = calc_.TextEdited(input, text, r.previous);
        r.previous = kept;
        ShowState();
    });
    connect(row.unit, &QComboBox::currentTextChanged, this, [this, input](const QString& unit) {
        if (busy_)
            return;
        calc_.SetUnit(input, unit);
        ShowState();
    });
    connect(row.bar, &QScrollBar::valueChanged, this, [this, input](int position) {
        if (busy_)
            return;
        calc_.Scrolled(input, position);
        ShowState();
    });
}

bool frmH2O::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowFormHelp(this);
        return true;
    }
    for (H2OInput input : kInputs) {
        InputRow& row = rows_[size_t(input)];
        if (watched == row.bar && event->type() == QEvent::FocusIn && !busy_) {
            calc_.ScrollFocused(input);
            ShowState();
            return false;
        }
        if (watched != row.text || event->type() != QEvent::KeyPress)
            continue;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            MoveFocusFrom(input);
            return true;
        }
        const int code = TypedKeyCode(key->key(), key->text(), key->modifiers());
        if (code == 0)
            return false;
        const int typed = ApplyKeyFilter(FilterKeyForField(QStringLiteral("V"), code));
        if (typed == code)
            return false;
        if (typed != 0)
            row.text->insert(QString(QChar(char16_t(typed))));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmH2O::MoveFocusFrom(H2OInput input)
{
    // The next open box: T to P, P to X, X to T, else the one after.
    for (int step = 1; step < kH2OInputCount; ++step) {
        const H2OInput next = kInputs[(int(input) + step) % kH2OInputCount];
        if (calc_.rowEnabled(next)) {
            rows_[size_t(next)].text->setFocus();
            return;
        }
    }
}

void frmH2O::ShowState()
{
    const bool wasBusy = busy_;
    busy_ = true;
    optF_[size_t(calc_.mode() - 1)]->setChecked(true);
    fraResults_->setTitle(calc_.resultsCaption());
    for (H2OInput input : kInputs) {
        InputRow& row = rows_[size_t(input)];
        if (row.text->text() != calc_.text(input))
            row.text->setText(calc_.text(input));
        row.previous = calc_.text(input);
        row.unit->setCurrentText(calc_.unit(input));
        row.bar->setMaximum(calc_.scrollMaximum(input));
        row.bar->setValue(calc_.scrollPosition(input));
    }
    const auto& results = calc_.rows();
    for (int k = 0; k < kH2OResultRows; ++k) {
        lbL_[size_t(k)]->setText(results[size_t(k)].caption);
        lblV_[size_t(k)]->setText(results[size_t(k)].value);
        lblU_[size_t(k)]->setText(results[size_t(k)].unit);
    }
    const PhaseColour c = calc_.phaseColour();
    lblV_[kH2OResultRows - 1]->setStyleSheet(
        QStringLiteral("color: rgb(%1, %2, %3); font-weight: bold;").arg(c.red).arg(c.green).arg(c.blue));
    ColourRows();
    busy_ = wasBusy;
}

void frmH2O::ColourRows()
{
    const QColor open = cmdExcel_->palette().color(QPalette::Button);
    const QColor closed = palette().color(QPalette::Window);
    for (H2OInput input : kInputs) {
        InputRow& row = rows_[size_t(input)];
        const bool enabled = calc_.rowEnabled(input);
        row.text->setEnabled(enabled);
        row.unit->setEnabled(enabled);
        row.bar->setEnabled(enabled);
        const QColor colour = enabled ? open : closed;
        SetBackground(row.label, colour);
        SetBackground(row.unit, colour);
        for (int k : kRowValueLabels[int(input)])
            SetBackground(lblV_[size_t(k)], colour);
    }
}

void frmH2O::ExportResults()
{
    if (!calc_.HasModeInputs())
        return;
    const QString folder = exportFolder_.isEmpty() ? CalculatorPrintFolder() : exportFolder_;
    QString error;
    lastExport_ = ExportH2OResults(calc_, folder, &error);
    if (lastExport_.isEmpty() && !error.isEmpty())
        ShowError(error, QString());
}

void ShowSteamCalculator(QWidget* parent)
{
    frmH2O form(parent);
    form.exec();
}

}  // namespace voran
