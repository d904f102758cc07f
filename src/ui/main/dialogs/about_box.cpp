#include "ui/main/dialogs/about_box.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "ui/main/title_picture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace voran {

namespace {

QString aboutValue(const QString& key)
{
    QString value;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("ABOUT"), key, value);
    return value.trimmed();
}

}  // namespace

AboutForm::AboutForm(const QString& formName, const AboutTexts& texts, QWidget* parent) : FormBase(formName, parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto* layout = new QVBoxLayout(this);

    auto* lblTitle = new QLabel(texts.title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(17.25);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    QPalette titlePalette = lblTitle->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblTitle->setPalette(titlePalette);
    // The program's picture beside its name.
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProgramIcon().pixmap(64, 64));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Image1);
    titleRow->addWidget(lblTitle, 1);
    layout->addLayout(titleRow);

    auto* label4 = new QLabel(texts.description, this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setWordWrap(true);
    layout->addWidget(label4);

    auto* versionRow = new QHBoxLayout;
    auto* label2 = new QLabel(GetText(797) + u' ' + gProgramVersionText + QStringLiteral("  "), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label3 = new QLabel(GetText(771) + u' ' + ProgramFileDate(), this);
    label3->setObjectName(QStringLiteral("Label3"));
    versionRow->addWidget(label2);
    versionRow->addWidget(label3);
    versionRow->addStretch();
    layout->addLayout(versionRow);
    layout->addSpacing(8);

    for (int i = 1; i <= 5; ++i)
        AddLine(QStringLiteral("Label%1").arg(7 + i), aboutValue(QStringLiteral("LINE%1").arg(i)));
    email_ = aboutValue(QStringLiteral("EMAIL"));
    web_ = aboutValue(QStringLiteral("WEB"));
    for (QLabel* link : {AddLine(QStringLiteral("Label13"), email_), AddLine(QStringLiteral("Label14"), web_)}) {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(palette);
        link->setCursor(Qt::PointingHandCursor);
    }

    auto* cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    LoadForm(texts.helpContextId);
    setWindowTitle(GetText(796));
    messages().setBusy(false);
}

QLabel* AboutForm::AddLine(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setVisible(!text.isEmpty());
    static_cast<QVBoxLayout*>(layout())->addWidget(label);
    return label;
}

QString AboutForm::ProgramFileDate()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDateTime date = program.exists() ? program.lastModified() : QDateTime::currentDateTime();
    return FormatDateDMY(FromLocalDateTime(date));
}

bool AboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QString name = watched->objectName();
        if (name == QLatin1String("Label13") && !email_.isEmpty()) {
            OpenWithDesktop(QStringLiteral("mailto:") + email_);
            return true;
        }
        if (name == QLatin1String("Label14") && !web_.isEmpty()) {
            OpenWithDesktop(QUrl::fromUserInput(web_).toString());
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

frmAbout::frmAbout(QWidget* parent)
    : AboutForm(QStringLiteral("frmAbout"), {QStringLiteral("VORAN"), GetText(798) + u' ' + GetText(799), 75}, parent)
{
}

frmQiRAbout::frmQiRAbout(QWidget* parent)
    : AboutForm(QStringLiteral("frmQiRAbout"),
                {QStringLiteral("QIR"),
                 QStringLiteral("The application is aimed at predicting the behavior of plants under changed "
                                "conditions (What-if simulations). \nThis SW is integrated with VORAN, the system for "
                                "balancing and thermodynamic modeling of industrial plants. "),
                 186},
                parent)
{
}

}  // namespace voran
