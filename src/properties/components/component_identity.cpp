#include "properties/components/component_identity.h"

#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_components.h"
#include "core/util/number_parse.h"

namespace voran {

QString GetComponentCasById(int id)
{
    if (id <= 0 || !OpenComponentsDatabase())
        return QString();
    bool found = false;
    const QStringList row =
        RetrieveRowValues_JET(gChemDb.database, SqlSelectComponentCasById(QString::number(id)), false, &found);
    return found ? row.value(0).trimmed() : QString();
}

QString GetComponentFormulaText(int id, int type)
{
    if (type < 0 || id <= 0 || !OpenComponentsDatabase())
        return QString();
    const ColumnTable rows = RetrieveColValues_JET(
        gChemDb.database,
        SqlSelectComponents(1, QString::number(id), QStringLiteral("CE.ID AS NAME,E.ATOMS AS FRACT"),
                            QStringLiteral("CE.ID"), true, QString()),
        false);
    if (rows.size() < 2)
        return QString();
    QString formula;
    for (qsizetype r = 0; r < rows.at(0).size(); ++r) {
        QString amount = rows.at(1).value(r).trimmed();
        NormalizeDecimalPoint(amount);
        double value = 0;
        if (amount.isEmpty() || (TryParseNumber(amount, value) && value == 0))
            continue;
        formula += rows.at(0).value(r).trimmed();
        if (value != 1) {
            formula += amount;
            if (type > 0)
                formula += QLatin1Char(' ');
        }
    }
    return formula.trimmed();
}

}  // namespace voran
