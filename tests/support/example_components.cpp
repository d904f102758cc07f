#include "support/example_components.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"

namespace voran::test {

bool WriteExampleComponentsDatabase(const QString& dataFolder)
{
    const QString saved = gFolders.Data;
    gFolders.Data = dataFolder;
    CloseComponentsDatabase();
    Db db;
    bool ok = CheckComponentsDatabase(db);
    int count = 0;
    for (const char* name : {"Methane", "Oxygen", "Nitrogen", "Carbon dioxide", "Steam"}) {
        ok = ok
            && ExecuteDML(db,
                          SqlStatement(QStringLiteral("INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES (?,?,0,0)"),
                                       {++count, QString::fromLatin1(name)}),
                          true);
    }
    CloseObject(db);
    gFolders.Data = saved;
    return ok;
}

}  // namespace voran::test
