#include "sources/register_seed.h"

#include "core/config/config.h"
#include "core/platform/platform.h"
#include "sources/register_file.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFile>
#include <QFileInfo>

namespace voran {

namespace {

// The section names of the list, in file order.
QStringList sectionsOf(const IniDocument& list)
{
    QStringList names;
    for (const QString& line : list.lines()) {
        const QString t = line.trimmed();
        if (t.size() > 2 && t.startsWith(u'[') && t.endsWith(u']'))
            names.append(t.mid(1, t.size() - 2).trimmed());
    }
    return names;
}

// Fills entry e from the list's section; false for a source it cannot register.
bool fillEntry(const IniDocument& list, const QString& id, SourceTableEntry& e)
{
    const auto text = [&](const char* key) {
        return CleanIniValue(list.value(id, QString::fromLatin1(key)).value_or(QString()));
    };
    e = SourceTableEntry {};
    e.ID = id.trimmed();
    e.SRC = SourceKindCode(text("KIND"));
    if (e.ID.isEmpty() || e.SRC < 1 || e.SRC == kHistoryServerKind)
        return false;
    e.CNN = text("CNN");
    e.VTAB = text("VTAB");
    e.TCOL = text("TCOL");
    e.DCOL = text("DCOL");
    e.VCOL = text("VCOL");
    e.FMT = text("FMT").toInt();
    e.BASIS = text("BASIS").toInt();
    e.STAMP = text("STAMP").toInt();
    return true;
}

}  // namespace

QString SeedSourcesFile()
{
    return gFolders.Conf.isEmpty() ? QString() : paths::join(gFolders.Conf, QStringLiteral("DSOURCES.INI"));
}

int RegisterSeedSources()
{
    const QString path = SeedSourcesFile();
    if (path.isEmpty() || !QFileInfo(path).isFile() || !IsSourceRegisterReadable())
        return 0;
    IniDocument list;
    if (!list.load(path))
        return 0;
    ResetSourceTables();
    LoadSources(QString());
    LoadTargets();
    const bool untouched = gSources.Count == 0 && gTargets.Count == 0;
    int registered = 0;
    if (untouched) {
        for (const QString& id : sectionsOf(list)) {
            SourceTableEntry entry;
            if (!fillEntry(list, id, entry))
                continue;
            ResetSourceTables();
            gSources.Count = 1;
            ResizeSourceTableArrays();
            gSources[1] = std::move(entry);
            if (SaveSourceRecord(1, QString()) != 0)
                break;
            ++registered;
        }
    }
    ResetSourceTables();
    const QString done = path + QStringLiteral(".BAK");
    QFile::remove(done);
    QFile::rename(path, done);
    return registered;
}

}  // namespace voran
