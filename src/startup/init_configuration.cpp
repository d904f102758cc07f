#include "startup/app_startup.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"

namespace voran {

void InitConfiguration()
{
    if (!IsConfigConverted())
        Beep();
    const QString path = ProgramConfigPath();
    if (!LoadProgramConfig(path))
        Beep();
    // The cipher key of stored data-source passwords, before anything reads one.
    if (!LoadSecuritySettings(path))
        Beep();

    gUserDefaults.Language = gCfg.Language;
    gUserDefaults.Debug = gCfg.Debug;
    gUserDefaults.Charset = gCfg.Charset;
    gUserDefaults.FontName = gCfg.FontName;

    if (gCfg.Version < gProgramVersion) {
        gCfg.Version = gProgramVersion;
        // The writer reports its own failure; the beep follows it.
        if (!WriteIniValue(path, QStringLiteral("MERIDO"), QStringLiteral("VERSION"), ConfigNumberText(gProgramVersion)))
            Beep();
    }

    gUserDefaults.Version = gCfg.Version;
    gUser.Language = gCfg.Language;
}

}  // namespace voran
