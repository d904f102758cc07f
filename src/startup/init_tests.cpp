#include "startup/app_startup.h"

#include "core/config/app_state.h"
#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/messages/run_log.h"
#include "core/platform/paths.h"

#include <QSqlDatabase>
#include <QUuid>

namespace voran {

namespace {

const QString kTextsTable = QStringLiteral("TEXTS");

// A language database that exists but cannot serve texts: the message, or
// empty when it is fine.
QString checkLanguageDatabase(const QString& path)
{
    const QString connection = QStringLiteral("voran-init-tests-") + QUuid::createUuid().toString(QUuid::Id128);
    QString message;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            message = QStringLiteral("Missing driver for MS Access !");
        } else {
            bool found = false;
            for (const QString& table : db.tables())
                found = found || table.compare(kTextsTable, Qt::CaseInsensitive) == 0;
            if (!found)
                message = QStringLiteral("Missing table of texts: '") + kTextsTable + QStringLiteral("'");
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return message;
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
