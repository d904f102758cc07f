#include "core/appinfo/not_yet_available.h"

#include "core/messages/error_report.h"
#include "core/messages/message_service.h"

namespace voran {

QString NotYetAvailableText(const QString& service)
{
    return service + QStringLiteral(" is not available in this build.");
}

void ShowNotYetAvailable(const QString& service, const QString& title)
{
    MsgBox(NotYetAvailableText(service), MsgButtons::Ok, MsgIcon::Information, title);
}

void ReportNotYetAvailable(const QString& service)
{
    AppendReportToRunLog(NotYetAvailableText(service));
}

void ReportNotYetAvailableOnce(const QString& service)
{
    AppendReportToRunLogOnce(NotYetAvailableText(service));
}

}  // namespace voran
