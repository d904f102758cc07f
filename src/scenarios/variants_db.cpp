#include "scenarios/variants_db.h"

#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"

namespace voran {

bool ReadVariantHeader(int variant, QString& description, QString& param)
{
    description.clear();
    param.clear();
    if (!VariantsFileExists())
        return false;
    QString id;
    bool found = false;
    Retrieve3StrValues(gVariantsDb.database, SqlSelectVariantHeader(variant), true, id, description, param, found);
    if (!found) {
        description.clear();
        param.clear();
    }
    return found;
}

void CloseVariantsDb()
{
    gVariantsDb.statement.clear();
    gVariantsDb.database.close();
    gVariantsDb.exists = false;
}

}  // namespace voran
