#include "sources/register_captions.h"

#include "core/messages/messages.h"
#include "sources/dated_names.h"
#include "sources/source_kinds.h"

namespace voran {

QString SourceFormatCaption(int kind, int format)
{
    if (format == 0)
        return GetText(700);
    return GetText(kind == source_kind::kExcel ? 994 : 701);
}

QString SourceBasisCaption(int kind, int format, int basis)
{
    if (format == 0 || kind == source_kind::kExcel)
        return QString();
    switch (basis) {
    case 0: return GetText(1294);
    case 1: return GetText(1295);
    case 2:
        if (kind == source_kind::kText)
            return QStringLiteral("15 / 30 min");
        return GetText(BasisStepMinutes(kind, basis) == 15 ? 1297 : 1296);
    case 3: return GetText(1298);
    case 4: return GetText(1299);
    case 5: return QStringLiteral("5 min");
    default: return QString();
    }
}

}  // namespace voran
