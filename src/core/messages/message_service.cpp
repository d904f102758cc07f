#include "core/messages/message_service.h"

#include "core/util/echoed_text.h"

#include <cstdio>

namespace voran {

namespace {
std::unique_ptr<MessageService>& slot()
{
    static std::unique_ptr<MessageService> service = std::make_unique<StderrMessageService>();
    return service;
}
}  // namespace

MsgAnswer defaultAnswer(const MessageRequest& r)
{
    static const std::map<MsgButtons, std::vector<MsgAnswer>> order = {
        {MsgButtons::Ok, {MsgAnswer::Ok}},
        {MsgButtons::OkCancel, {MsgAnswer::Ok, MsgAnswer::Cancel}},
        {MsgButtons::AbortRetryIgnore, {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore}},
        {MsgButtons::YesNoCancel, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}},
        {MsgButtons::YesNo, {MsgAnswer::Yes, MsgAnswer::No}},
        {MsgButtons::RetryCancel, {MsgAnswer::Retry, MsgAnswer::Cancel}},
    };
    const auto& buttons = order.at(r.buttons);
    const size_t i = r.defaultButton >= 0 && size_t(r.defaultButton) < buttons.size() ? size_t(r.defaultButton) : 0;
    return buttons[i];
}

MessageService& messages()
{
    return *slot();
}

std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service)
{
    if (!service)
        service = std::make_unique<StderrMessageService>();
    std::swap(slot(), service);
    return service;
}

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton)
{
    return messages().showMessage(MessageRequest{text, title, buttons, icon, defaultButton});
}

void Beep()
{
    messages().beep();
}

MsgAnswer StderrMessageService::showMessage(const MessageRequest& request)
{
    const QString line = request.title.isEmpty() ? request.text : request.title + QStringLiteral(": ") + request.text;
    std::fprintf(stderr, "%s\n", ShownControlCharacters(line).toLocal8Bit().constData());
    return defaultAnswer(request);
}

bool StderrMessageService::showModal(const QString& formName)
{
    std::fprintf(stderr, "%s: this window is not available here\n", formName.toLocal8Bit().constData());
    return false;
}

MsgAnswer RecordingMessageService::showMessage(const MessageRequest& request)
{
    shown.push_back(request);
    if (answers.empty())
        return defaultAnswer(request);
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

bool RecordingMessageService::showModal(const QString& formName)
{
    modalsShown << formName;
    const auto it = modalHandlers.find(formName);
    if (it == modalHandlers.end())
        return false;
    it->second();
    return true;
}

void RecordingMessageService::clear()
{
    shown.clear();
    answers.clear();
    modalsShown.clear();
    modalHandlers.clear();
    busyCalls.clear();
    beeps = 0;
}

}  // namespace voran
