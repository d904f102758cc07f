#include "taskfile/task_file_version.h"

#include "core/config/config.h"
#include "core/util/util.h"

#include <QStringList>

#include <cmath>

namespace voran {

QString GetProgramVersion()
{
    return gProgramVersionText;
}

bool ParseVersionText(const QString& text, int& a, int& b, int& c, int& d)
{
    a = b = c = d = -1;
    if (!text.contains(u'.'))
        return false;
    QStringList parts = text.split(u'.');
    if (parts.size() == 3)
        parts.insert(2, QStringLiteral("0"));
    if (parts.size() != 4)
        return false;
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        double x = 0;
        if (!TryParseNumber(parts.at(i), x) || x < -32768 || x > 32767)
            return false;
        values[i] = int(std::lround(x));
    }
    a = values[0];
    b = values[1];
    c = values[2];
    d = values[3];
    return true;
}

int VersionToNumber(const QString& text)
{
    const QString t = text.trimmed();
    int a = 0, b = 0, c = 0, d = 0;
    if (t.isEmpty() || !ParseVersionText(t, a, b, c, d))
        return 0;
    const long v = long(a) * 1000 + long(b) * 100 + d;
    return v < -32768 || v > 32767 ? 0 : int(v);
}

int GetFormatGeneration(int v)
{
    struct Group {
        int first;
        int generation;
    };
    // Groups from the newest down; a version belongs to the first group whose
    // lowest number it reaches.
    static constexpr Group groups[] = {
        {11001, 11001}, {10300, 10300}, {10200, 10200}, {10004, 10004}, {10000, 10000},
        {8202, 8202},   {8106, 8106},   {8105, 8105},   {8003, 8003},   {8000, 8000},
        {7600, 7600},   {7500, 7500},   {7400, 7400},   {7300, 7300},   {7200, 7200},
        {7100, 7100},   {7000, 7000},   {6000, 6000},   {5000, 5000},
    };
    for (const Group& g : groups)
        if (v >= g.first)
            return g.generation;
    return 4000;
}

}  // namespace voran
