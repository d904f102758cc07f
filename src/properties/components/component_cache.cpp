#include "properties/components/component_cache.h"

#include "core/appinfo/appinfo.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"
#include "properties/components/formation_heats.h"

namespace voran {

namespace {

// The look-ups that fill a cache row go to the database itself.
class CacheSwitchedOff {
public:
    CacheSwitchedOff() : m_was(gChemDb.cacheActive) { gChemDb.cacheActive = false; }
    ~CacheSwitchedOff() { gChemDb.cacheActive = m_was; }
    CacheSwitchedOff(const CacheSwitchedOff&) = delete;
    CacheSwitchedOff& operator=(const CacheSwitchedOff&) = delete;

private:
    bool m_was;
};

qsizetype FindCachedRow(const QString& key, bool byName)
{
    const QList<CachedComponent>& cache = gChemDb.cache;
    bool isNumber = false;
    const int id = byName ? 0 : key.toInt(&isNumber);
    for (qsizetype r = 0; r < cache.size(); ++r) {
        const CachedComponent& row = cache.at(r);
        if (byName ? row.name.compare(key, Qt::CaseInsensitive) == 0 : (isNumber && row.id == id))
            return r;
    }
    return -1;
}

}  // namespace

bool LookupCachedComponent(const QString& key, bool byName, CachedComponent& entry)
{
    entry = {};
    const QString k = key.trimmed();
    qsizetype r = FindCachedRow(k, byName);
    if (r < 0) {
        // The key is kept whether or not the database knows it, so that
        // asking again costs no query.
        CachedComponent row;
        CacheSwitchedOff off;
        if (byName) {
            row.name = k;
            row.id = k.isEmpty() ? 0 : FindComponentByName(k, row.type);
        } else {
            row.id = k.toInt();
            row.name = GetComponentNameById(row.id, row.type);
        }
        if (row.id != 0 && !row.name.isEmpty()) {
            row.molarMass = GetComponentMW(row.name, row.type, row.id);
            row.formationHeat = GetFormationHeatById(row.id);
        }
        gChemDb.cache.append(row);
        r = gChemDb.cache.size() - 1;
    }
    CachedComponent& row = gChemDb.cache[r];
    if (row.id == 0 || row.name.isEmpty())
        return false;
    if (IsNearZero(row.molarMass)) {
        CacheSwitchedOff off;
        row.molarMass = GetComponentMW(row.name, row.type, row.id);
        row.formationHeat = GetFormationHeatById(row.id);
    }
    entry = gChemDb.cache.at(r);
    return true;
}

void LoadTaskComponentIds()
{
    ComponentList& c = gTask.Components;
    if (c.Count < 1 || (c.Count == 1 && ValueAt(c.DatabaseName, 1).trimmed().isEmpty()))
        return;
    gChemDb.cacheActive = false;
    CachedComponent entry;
    for (int i = 1; i <= c.Count; ++i) {
        const QString name = ValueAt(c.DatabaseName, i);
        if (!LookupCachedComponent(name, true, entry))
            continue;
        if (i < c.DatabaseId.size())
            c.DatabaseId[i] = entry.id;
        if (i < c.DatabaseType.size())
            c.DatabaseType[i] = entry.type;
        if (entry.type < 0) {
            CachedComponent member;
            for (const CompositionRow& row : LoadComponentComposition(name))
                LookupCachedComponent(row.name, true, member);
        }
    }
    if (c.Count > 1) {
        for (const QString& gas : gGasNames)
            if (!gas.trimmed().isEmpty())
                LookupCachedComponent(gas, true, entry);
    }
    gChemDb.cacheActive = true;
}

bool AreTaskComponentsInDatabase(int& index)
{
    index = 0;
    ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i) {
        const QString name = ValueAt(c.DatabaseName, i).trimmed();
        int id = name.isEmpty() ? 0 : ValueAt(c.DatabaseId, i);
        if (!name.isEmpty() && id == 0) {
            int type = 0;
            id = FindComponentByName(name, type);
        }
        if (id == 0) {
            index = i;
            return false;
        }
        if (i < c.DatabaseId.size())
            c.DatabaseId[i] = id;
    }
    return true;
}

}  // namespace voran
