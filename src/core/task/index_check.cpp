#include "core/task/index_check.h"

#include "core/messages/error_report.h"

namespace voran {

namespace {

// The error the old arrays raised for an index outside their bounds.
constexpr long kSubscriptOutOfRange = 9;

}  // namespace

void ReportItemIndexError(const char* procedure, const QString& what, int first, int second)
{
    const QString extra = QStringLiteral("%1 (%2, %3)").arg(what).arg(first).arg(second);
    ReportError(QLatin1String(procedure), extra, ErrorInfo {kSubscriptOutOfRange, QStringLiteral("Subscript out of range")});
}

}  // namespace voran
