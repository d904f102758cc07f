#include "startup/app_startup.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"

namespace voran {

namespace {

const QString kTextsTable = QStringLiteral("TEXTS");

// A language database that exists but cannot serve texts: the message, or
// empty when it is fine. Opened as every check opens a database of ours, so
// that a journal a killed writer left is rolled back first.
QString checkLanguageDatabase(const QString& path)
{
    Db db = Db::openFile(path, false, nullptr, true);
    if (!db.isOpen())
        return QStringLiteral("Missing driver for MS Access !");
    bool found = false;
    for (const QString& table : db.connection().tables())
        found = found || table.compare(kTextsTable, Qt::CaseInsensitive) == 0;
    db.close();
    if (!found)
        return QStringLiteral("Missing table of texts: '") + kTextsTable + QStringLiteral("'");
    return QString();
}

}  // namespace

bool Init_Tests()
{
    const bool interactive = !gAppState.unattended();
    // The texts ship with the program: a missing or older database is written
    // from them first, so that only a database that cannot be written is missing.
    const QString path = paths::resolve(LanguageDatabasePath());
    EnsureLanguageDatabase(path);

    if (!paths::exists(path)) {
        const QString message = QStringLiteral("Missing text database '") + path + QStringLiteral("'");
        if (!interactive) {
            AppendToLog(QString(), message);
            return true;
        }
        MsgBox(message + QStringLiteral(" !\nCan't continue."), MsgButtons::Ok, MsgIcon::Critical, ApplicationTitle());
        ShutdownApplication();
        return false;
    }

    const QString message = checkLanguageDatabase(paths::resolve(path));
    if (message.isEmpty())
        return true;
    if (interactive)
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("VORAN"));
    else
        AppendToLog(QString(), message);
    return true;
}

}  // namespace voran
