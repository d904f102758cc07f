#include "ui/main/form_base.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "startup/startup.h"
#include "ui/main/window_helpers.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace voran {

namespace {

FormHook& helpHandler()
{
    static FormHook handler;
    return handler;
}

FormHook& fontHandler()
{
    static FormHook handler;
    return handler;
}

QString captionOr(const QString& caption, int text)
{
    return caption.trimmed().isEmpty() ? GetText(text) : caption;
}

constexpr const char* kHelpContextProperty = "helpContextId";

}  // namespace

void SetHelpContextId(QWidget* form, int contextId)
{
    // A negative id leaves the window's id as it is.
    if (form && contextId >= 0)
        form->setProperty(kHelpContextProperty, contextId);
}

int HelpContextId(const QWidget* form)
{
    return form ? form->property(kHelpContextProperty).toInt() : 0;
}

void ShowFormHelp(QWidget* form)
{
    if (helpHandler())
        helpHandler()(form);
    else
        Beep();
}

void ApplyFormFont(QWidget* form)
{
    if (fontHandler() && form)
        fontHandler()(form);
}

void setFormHelpHandler(FormHook handler)
{
    helpHandler() = std::move(handler);
}

void setFormFontHandler(FormHook handler)
{
    fontHandler() = std::move(handler);
}

QString CommonOkCaption()
{
    return captionOr(gCaptions.OkCaption, 616);
}

QString CommonCancelCaption()
{
    return captionOr(gCaptions.CancelCaption, 619);
}

QString CommonHelpCaption()
{
    return captionOr(gCaptions.HelpCaption, 643);
}

QString CommonDeleteCaption()
{
    return captionOr(gCaptions.DeleteCaption, 621);
}

FormBase::FormBase(const QString& formName, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void FormBase::LoadForm(int helpContextId)
{
    keyPreview_ = gKeyPreview;
    ApplyFormFont(this);
    const struct {
        const char* name;
        QString caption;
    } common[] = {{"cmdOK", CommonOkCaption()}, {"cmdCancel", CommonCancelCaption()}, {"cmdHelp", CommonHelpCaption()}};
    for (const auto& button : common) {
        if (auto* b = findChild<QAbstractButton*>(QLatin1String(button.name)))
            b->setText(button.caption);
    }
    if (auto* help = findChild<QAbstractButton*>(QStringLiteral("cmdHelp")))
        connect(help, &QAbstractButton::clicked, this, [this] { ShowFormHelp(this); });
    DescForm();
    SetHelpContextId(this, helpContextId);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void FormBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CenterForm(this);
    }
}

bool FormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
        && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        ShowFormHelp(this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace voran
