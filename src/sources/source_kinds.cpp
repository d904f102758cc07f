#include "sources/source_kinds.h"

#include "core/messages/messages.h"

#include <array>

namespace voran {

namespace {

constexpr std::array<const char*, 15> kKeys = {"ORA", "SQL", "MDB", "XLS", "DBF", "TXT", "INS", "PIS",
                                                "PHD", "OPC", "IP21", "LIMS", "OPH", "MSQL", "PGS"};
constexpr std::array<int, 15> kCaptions = {1309, 1310, 1311, 1374, 1312, 1313, 1375, 1376,
                                           2085, 2243, 2255, 2256, 2310, 2313, 9791};

bool known(int kind)
{
    return kind >= 1 && kind <= int(kKeys.size());
}

}  // namespace

QString GetSourceKindText(int kind)
{
    return known(kind) ? GetText(kCaptions[size_t(kind - 1)]) : QString();
}

int SourceKindCode(const QString& key)
{
    for (int i = 0; i < int(kKeys.size()); ++i)
        if (key.trimmed().compare(QLatin1String(kKeys[size_t(i)]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString SourceKindKey(int kind)
{
    return known(kind) ? QString::fromLatin1(kKeys[size_t(kind - 1)]) : QString();
}

// A code that is no kind at all is refused too, and named.
QString SourceKindRefusal(int kind)
{
    if (!known(kind))
        return GetText(9443).arg(kind);
    return kind == kHistoryServerKind ? GetText(9792) : QString();
}

}  // namespace voran
