#include "sources/source_kinds.h"

#include "core/messages/language_texts.h"

#include <array>

namespace voran {

QString GetSourceKindText(int kind)
{
    // ORA, SQL, MDB, XLS, DBF, TXT, INS, PIS, PHD, OPC, IP21, LIMS, OPH, MSQL.
    static constexpr std::array<int, 14> kTexts = {1309, 1310, 1311, 1374, 1312, 1313, 1375,
                                                   1376, 2085, 2243, 2255, 2256, 2310, 2313};
    if (kind < 1 || kind > int(kTexts.size()))
        return QString();
    return GetText(kTexts[size_t(kind - 1)]);
}

int SourceKindCode(const QString& key)
{
    static const char* const kKeys[] = {"ORA", "SQL", "MDB", "XLS", "DBF", "TXT", "INS",
                                        "PIS", "PHD", "OPC", "IP21", "LIMS", "OPH", "MSQL"};
    for (int i = 0; i < int(std::size(kKeys)); ++i)
        if (key.trimmed().compare(QLatin1String(kKeys[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

}  // namespace voran
