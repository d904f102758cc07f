#include "core/messages/captions.h"

#include "core/config/app_state.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/util/echoed_text.h"

namespace voran {

namespace {

// The most characters of a task title that a caption shows.
constexpr int kPrintedTitleLength = 200;

std::function<TaskCaptionInfo()>& captionSource()
{
    static std::function<TaskCaptionInfo()> source;
    return source;
}
}  // namespace

void setTaskCaptionSource(std::function<TaskCaptionInfo()> source)
{
    captionSource() = std::move(source);
}

QString GetProgramCaption(bool)
{
    const QString title = gAppState.LibraryMode ? QStringLiteral("ZADADEVI") : ApplicationTitle();
    return title + QLatin1Char(' ') + gProgramVersionText;
}

QString GetFormCaption(const TaskCaptionInfo& task, bool withTitle, bool withBalance)
{
    const bool variant = task.variantId != 0;
    QString word = variant ? QStringLiteral("Variant") : QStringLiteral("Task");
    if (!gAppState.LibraryMode)
        word = GetText(variant ? 2051 : 12);
    if (word.isEmpty())
        word = QStringLiteral("Task");
    QString caption = word + QStringLiteral(": ") + gTaskFile.Name;
    if (variant)
        caption += QStringLiteral(" /#") + QString::number(task.variantNumber);
    if (withTitle) {
        // A title longer than a caption or a listing line shows is cut there;
        // the task keeps it whole.
        if (!task.title.trimmed().isEmpty())
            caption += QStringLiteral(" (") + PrintedText(task.title, kPrintedTitleLength) + QLatin1Char(')');
        if (withBalance && !task.balanceInterval.trimmed().isEmpty()) {
            const QString balance = gAppState.LibraryMode ? QStringLiteral("Balance") : GetText(482);
            caption += QStringLiteral(" ... ") + balance + QLatin1Char(' ') + task.balanceInterval;
        }
    }
    return caption;
}

QString GetFormCaption(bool withTitle, bool withBalance)
{
    const TaskCaptionInfo info = captionSource() ? captionSource()() : TaskCaptionInfo {};
    return GetFormCaption(info, withTitle, withBalance);
}

}  // namespace voran
