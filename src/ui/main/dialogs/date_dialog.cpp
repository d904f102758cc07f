#include "ui/main/dialogs/date_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 58;
constexpr int kButtonSize = 25;  // 375 twips

const char* const kWhite = "#ffffff";
const char* const kGrey = "#dddddd";
const char* const kGreen = "#00ff00";

void paint(QPushButton* button, bool enabled, bool chosen)
{
    const char* colour = !enabled ? kGrey : chosen ? kGreen : kWhite;
    button->setEnabled(enabled);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #808080; }")
                              .arg(QLatin1String(colour)));
}

QLabel* valueLabel(const QString& name, const char* background, QWidget* parent, bool fixed)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(QLatin1String(background)));
    label->setPalette(p);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(22);
    if (fixed)
        label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

frmDate::frmDate(DateDialogIO& request, QWidget* parent, std::function<double()> now)
    : FormBase(QStringLiteral("frmDate"), parent), request_(request), now_(now ? std::move(now) : NowDateTime)
{
    messages().setBusy(true);
    request_.Changed = false;
    request_.Cancelled = true;
    chooser_ = std::make_unique<DateChooser>(request_, now_());
    BuildForm();
    LoadForm(kHelpContext);
    messages().setBusy(false);
}

QPushButton* frmDate::SmallButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void frmDate::BuildForm()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    // The system clock and the time set.
    auto* clock = new QGridLayout;
    lblDateAct_ = valueLabel(QStringLiteral("lblDateAct"), "#e0e0e0", this, false);
    lblDateAct1_ = valueLabel(QStringLiteral("lblDateAct1"), "#e0e0e0", this, true);
    lblHourAct1_ = valueLabel(QStringLiteral("lblHourAct1"), "#e0e0e0", this, true);
    lblDate_ = valueLabel(QStringLiteral("lblDate"), "#e0e0e0", this, false);
    lblDate1_ = valueLabel(QStringLiteral("lblDate1"), "#80ffff", this, true);
    lblHour1_ = valueLabel(QStringLiteral("lblHour1"), "#80ffff", this, true);
    clock->addWidget(lblDateAct_, 0, 0);
    clock->addWidget(lblDateAct1_, 0, 1);
    clock->addWidget(lblHourAct1_, 0, 2);
    clock->addWidget(lblDate_, 1, 0);
    clock->addWidget(lblDate1_, 1, 1);
    clock->addWidget(lblHour1_, 1, 2);
    clock->setColumnStretch(0, 3);
    clock->setColumnStretch(1, 2);
    clock->setColumnStretch(2, 2);
    left->addLayout(clock);

    auto rowTitle = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(70);
        return label;
    };

    // Year, months and days.
    auto* pctYear = new QFrame(this);
    pctYear->setObjectName(QStringLiteral("pctYear"));
    pctYear->setFrameShape(QFrame::StyledPanel);
    auto* dates = new QGridLayout(pctYear);
    dates->setHorizontalSpacing(2);
    dates->setVerticalSpacing(4);
    lblYear_ = rowTitle("lblYear");
    lblMon_ = rowTitle("lblMon");
    lblDay_ = rowTitle("lblDay");
    dates->addWidget(lblYear_, 0, 0);
    const int yearSteps[4] = {-5, -1, 1, 5};
    const QString stepCaptions[4] = {QStringLiteral("<<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">>")};
    for (int i = 0; i < 4; ++i) {
        cmdStep_[i] = SmallButton(QStringLiteral("cmdStep(%1)").arg(i), stepCaptions[i], pctYear);
        connect(cmdStep_[i], &QPushButton::clicked, this, [this, step = yearSteps[i]] {
            chooser_->StepYear(step);
            ShowState();
        });
    }
    cmdYear_ = new QPushButton(pctYear);
    cmdYear_->setObjectName(QStringLiteral("cmdYear"));
    cmdYear_->setFixedSize(2 * kButtonSize + 4, kButtonSize);
    cmdYear_->setFocusPolicy(Qt::NoFocus);
    dates->addWidget(cmdStep_[0], 0, 1);
    dates->addWidget(cmdStep_[1], 0, 2);
    dates->addWidget(cmdYear_, 0, 3, 1, 2);
    dates->addWidget(cmdStep_[2], 0, 5);
    dates->addWidget(cmdStep_[3], 0, 6);
    dates->addWidget(lblMon_, 1, 0);
    for (int m = 0; m < 12; ++m) {
        cmdMon_[m] = SmallButton(QStringLiteral("cmdMon(%1)").arg(m), QString::number(m + 1), pctYear);
        dates->addWidget(cmdMon_[m], 1, m + 1);
        connect(cmdMon_[m], &QPushButton::clicked, this, [this, m] {
            chooser_->ChooseMonth(m + 1);
            ShowState();
        });
    }
    dates->addWidget(lblDay_, 2, 0);
    for (int d = 0; d < 31; ++d) {
        cmdDay_[d] = SmallButton(QStringLiteral("cmdDay(%1)").arg(d), QString::number(d + 1), pctYear);
        dates->addWidget(cmdDay_[d], 2 + d / 12, 1 + d % 12);
        connect(cmdDay_[d], &QPushButton::clicked, this, [this, d] {
            chooser_->ChooseDay(d + 1);
            ShowState();
        });
    }
    dates->setColumnStretch(13, 1);
    left->addWidget(pctYear);

    // Hours and minutes.
    pctHour_ = new QFrame(this);
    pctHour_->setObjectName(QStringLiteral("pctHour"));
    static_cast<QFrame*>(pctHour_)->setFrameShape(QFrame::StyledPanel);
    auto* hours = new QGridLayout(pctHour_);
    hours->setHorizontalSpacing(2);
    hours->setVerticalSpacing(4);
    lblHour_ = rowTitle("lblHour");
    hours->addWidget(lblHour_, 0, 0);
    for (int k = 1; k <= 24; ++k) {
        cmdHour_[k] = SmallButton(QStringLiteral("cmdHour(%1)").arg(k), QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')),
                                  pctHour_);
        hours->addWidget(cmdHour_[k], (k - 1) / 12, 1 + (k - 1) % 12);
        connect(cmdHour_[k], &QPushButton::clicked, this, [this, k] {
            chooser_->ChooseHour(k);
            ShowState();
        });
    }
    lblMinutes_ = rowTitle("lblMinutes");
    hours->addWidget(lblMinutes_, 2, 0);
    cmdMinutes_ = SmallButton(QStringLiteral("cmdMinutes"), QString(), pctHour_);
    cmdMinutes_->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 4; ++i) {
        cmdStepM_[i] = SmallButton(QStringLiteral("cmdStepM(%1)").arg(i), QString(), pctHour_);
        connect(cmdStepM_[i], &QPushButton::clicked, this, [this, i] {
            if (!chooser_->StepMinutes(i)) {
                Beep();
                return;
            }
            ShowState();
        });
    }
    hours->addWidget(cmdStepM_[0], 2, 1);
    hours->addWidget(cmdStepM_[1], 2, 2);
    hours->addWidget(cmdMinutes_, 2, 3);
    hours->addWidget(cmdStepM_[2], 2, 4);
    hours->addWidget(cmdStepM_[3], 2, 5);
    hours->setColumnStretch(13, 1);
    left->addWidget(pctHour_);
    left->addStretch();

    // OK, Cancel, Help.
    auto* buttons = new QVBoxLayout;
    auto bigButton = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(73, 57);
        return b;
    };
    cmdOK_ = bigButton("cmdOK");
    cmdCancel_ = bigButton("cmdCancel");
    cmdHelp_ = bigButton("cmdHelp");
    cmdOK_->setDefault(true);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    buttons->addWidget(cmdHelp_);
    outer->addLayout(buttons);
    connect(cmdOK_, &QPushButton::clicked, this, &frmDate::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

    // The clock.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &frmDate::Tick);

    // By mode: date only hides hours and minutes; whole hours hide the minutes.
    const DateChooser& c = *chooser_;
    if (c.DateOnly()) {
        lblHourAct1_->hide();
        lblHour1_->hide();
        pctHour_->hide();
    } else if (c.HourMode()) {
        lblMinutes_->hide();
        cmdMinutes_->hide();
        for (QPushButton* b : cmdStepM_)
            b->hide();
    }
}

void frmDate::DescForm()
{
    const DateChooser& c = *chooser_;
    QString caption = GetFormCaption(false, true);
    caption = gTaskFile.Name.trimmed().isEmpty() ? QString() : caption + QStringLiteral(" - ");
    if (!request_.Caption.isEmpty())
        caption += request_.Caption;
    else if (c.DateOnly())
        caption += GetText(483);
    else if (c.HourMode())
        caption += GetText(484);
    else if (c.MinuteMode())
        caption += GetText(471);
    setWindowTitle(caption);

    if (c.DateOnly())
        lblDate_->setText(GetText(486));
    else if (c.HourMode())
        lblDate_->setText(GetText(472));
    else if (c.MinuteMode())
        lblDate_->setText(GetText(481));
    else
        lblDate_->setText(QStringLiteral("Time set:"));
    lblDateAct_->setText(GetText(475));
    lblDay_->setText(GetText(476));
    lblMon_->setText(GetText(477));
    lblYear_->setText(GetText(478));
    lblHour_->setText(GetText(479));
    lblMinutes_->setText(GetText(490));
    if (c.HoursFromZero())
        for (int k = 1; k <= 24; ++k)
            cmdHour_[k]->setText(QStringLiteral("%1").arg(k - 1, 2, 10, QLatin1Char('0')));
    cmdOK_->setToolTip(GetText(480));
    cmdCancel_->setToolTip(GetText(23));
    cmdHelp_->setToolTip(GetText(962));
    cmdStep_[0]->setToolTip(GetText(473) + QStringLiteral(" 5"));
    cmdStep_[1]->setToolTip(GetText(473) + QStringLiteral(" 1"));
    cmdStep_[2]->setToolTip(GetText(474) + QStringLiteral(" 1"));
    cmdStep_[3]->setToolTip(GetText(474) + QStringLiteral(" 5"));
    const auto steps = c.MinuteSteps();
    for (int i = 0; i < 4; ++i) {
        cmdStepM_[i]->setText((steps[size_t(i)] > 0 ? QStringLiteral("+") : QString()) + QString::number(steps[size_t(i)]));
        cmdStepM_[i]->setToolTip(GetText(i < 2 ? 473 : 474) + u' ' + QString::number(std::abs(steps[size_t(i)])));
    }
}

void frmDate::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    chooser_->Activate();
    Tick();
    ShowState();
    cmdOK_->setFocus();
    timer_->start();
}

void frmDate::Tick()
{
    chooser_->Tick(now_());
    lblDateAct1_->setText(chooser_->ClockDate());
    lblHourAct1_->setText(chooser_->ClockTime());
}

void frmDate::ShowState()
{
    const DateChooser& c = *chooser_;
    cmdYear_->setText(QStringLiteral("%1").arg(c.Year(), 4, 10, QLatin1Char('0')));
    paint(cmdYear_, true, true);
    cmdMinutes_->setText(c.Minute());
    paint(cmdMinutes_, true, true);
    for (int m = 1; m <= 12; ++m)
        paint(cmdMon_[m - 1], c.MonthEnabled(m), m == c.ChosenMonth());
    for (int d = 1; d <= 31; ++d) {
        cmdDay_[d - 1]->setVisible(c.DayShown(d));
        paint(cmdDay_[d - 1], c.DayEnabled(d), d == c.ChosenDay());
    }
    for (int k = 1; k <= 24; ++k)
        paint(cmdHour_[k], c.HourEnabled(k), k == c.ChosenHourButton());
    lblDate1_->setText(c.DateText());
    lblHour1_->setText(c.TimeText());
    cmdOK_->setEnabled(c.OkEnabled());
}

void frmDate::Ok()
{
    // The window closes first, then the answer is written.
    accept();
    chooser_->Accept(request_);
}

void registerDateDialog()
{
    registerModalForm(QStringLiteral("frmDate"), [] {
        frmDate form(gDateDialog, QApplication::activeWindow());
        form.exec();
    });
    setDateDialogRunner([](DateDialogIO& request) {
        frmDate form(request, QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
