#include "ui/main/qt_message_service.h"

#include "core/messages/messages.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace voran {

namespace {

using Pair = std::pair<QMessageBox::StandardButton, MsgAnswer>;

std::vector<Pair> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return {{QMessageBox::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgAnswer::Abort},
                {QMessageBox::Retry, MsgAnswer::Retry},
                {QMessageBox::Ignore, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtMessageService::~QtMessageService()
{
    setBusy(false);
}

MsgAnswer QtMessageService::showMessage(const MessageRequest& request)
{
    const auto buttons = buttonsOf(request.buttons);
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (const auto& [button, answer] : buttons)
        box.addButton(button);
    const size_t preselected =
        request.defaultButton >= 0 && size_t(request.defaultButton) < buttons.size() ? size_t(request.defaultButton) : 0;
    box.setDefaultButton(buttons[preselected].first);
    // A box shown while the program is busy still takes the user's pointer.
    const bool wasBusy = busy_;
    setBusy(false);
    const int chosen = box.exec();
    setBusy(wasBusy);
    for (const auto& [button, answer] : buttons)
        if (chosen == button)
            return answer;
    // Closed by Escape or the title bar: the box's cancelling answer.
    return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : buttons.back().second;
}

void QtMessageService::beep()
{
    QApplication::beep();
}

void QtMessageService::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtMessageService::showModal(const QString& formName)
{
    const ModalFormOpener* opener = findModalForm(formName);
    if (opener == nullptr || !*opener)
        return false;
    const bool wasBusy = busy_;
    setBusy(false);
    (*opener)();
    setBusy(wasBusy);
    return true;
}

void InstallQtMessageService()
{
    installMessageService(std::make_unique<QtMessageService>());
}

}  // namespace voran
