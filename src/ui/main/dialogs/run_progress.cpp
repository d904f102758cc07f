#include "ui/main/dialogs/run_progress.h"

#include "core/util/util.h"
#include "ui/main/window_helpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

constexpr int kCornerPixels = 25;
constexpr int kHelpContext = 184;
const QColor kTextColour(0x40, 0x40, 0x40);

QPointer<frmRun>& openWindow()
{
    static QPointer<frmRun> window;
    return window;
}

}  // namespace

QString RunProgressTimeText(double seconds)
{
    QString text = FormatDuration(std::round(seconds * 10000.0) / 10000.0);
    text.replace(QLatin1String("00:00:00."), QLatin1String("00."));
    // Only leading zero groups go: removing inner ones would show one hour
    // and five seconds like one minute and five.
    while (text.startsWith(QLatin1String("00:")))
        text.remove(0, 3);
    return text;
}

frmRun::frmRun(const QString& taskName, QWidget* parent) : FormBase(QStringLiteral("frmRun"), parent)
{
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::WaitCursor);
    setFixedSize(int(6000 / TwipsPerPixelX()), int(1230 / TwipsPerPixelY()));

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = new QLabel(this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    QFont font1 = Label1_->font();
    font1.setPointSizeF(12);
    Label1_->setFont(font1);
    QFont font2 = Label2_->font();
    font2.setPointSizeF(9.75);
    font2.setBold(true);
    Label2_->setFont(font2);
    for (QLabel* label : {Label1_, Label2_}) {
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kTextColour);
        label->setPalette(palette);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(Label1_);
    layout->addWidget(Label2_);
    layout->addStretch();

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    Label1_->setText(program + QStringLiteral(":  Solving task  ") + taskName + QStringLiteral(" ..."));
    clock_.start();
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(100);
    connect(Timer1_, &QTimer::timeout, this, &frmRun::Tick);
    Timer1_->start();
    LoadForm(kHelpContext);
}

void frmRun::Tick()
{
    const double seconds = elapsed_ ? elapsed_() : clock_.nsecsElapsed() / 1e9;
    Label2_->setText(QStringLiteral("Time ") + RunProgressTimeText(seconds));
    repaint();
}

void frmRun::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerPixels / 2.0, kCornerPixels / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void frmRun::paintEvent(QPaintEvent* event)
{
    FormBase::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::green, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kCornerPixels / 2.0, kCornerPixels / 2.0);
}

void ShowRunProgress(const QString& taskName)
{
    CloseRunProgress();
    openWindow() = new frmRun(taskName);
    openWindow()->setAttribute(Qt::WA_DeleteOnClose);
    openWindow()->show();
    openWindow()->Tick();
}

void CloseRunProgress()
{
    if (openWindow())
        openWindow()->close();
    openWindow() = nullptr;
}

}  // namespace voran
