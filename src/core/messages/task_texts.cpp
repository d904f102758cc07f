#include "core/messages/task_texts.h"

#include "core/messages/captions.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"

namespace voran {

QString TaskText(int n)
{
    return GetText(n);
}

void ShowTaskError(const QString& message)
{
    ShowError(message, TaskCaption());
}

bool AskTaskQuestion(const QString& prompt, const QString& title, bool yesFirst)
{
    return MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, title, yesFirst ? 0 : 1) == MsgAnswer::Yes;
}

QString TaskCaption()
{
    return GetFormCaption(false, false);
}

}  // namespace voran
