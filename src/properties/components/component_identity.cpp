#include "properties/components/component_identity.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"

namespace voran {

namespace {

// The first value of a one-value query, or empty when the database cannot be
// opened or there is no row.
QString FirstValue(const SqlStatement& statement)
{
    if (!OpenComponentsDatabase())
        return QString();
    return RetrieveStrValue(gChemDb.database, statement, false);
}

int WholeNumberOf(const QString& text)
{
    double v = 0;
    return TryParseNumber(text.trimmed(), v) ? static_cast<int>(v) : 0;
}

}  // namespace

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

double GetCompositionSum(int id)
{
    if (id <= 0)
        return 0;
    double v = 0;
    return TryParseNumber(FirstValue(SqlSelectCompositionSum(QString::number(id))).trimmed(), v) ? v : 0.0;
}

int GetComponentUserDefFlag(int id)
{
    return id <= 0 ? 0 : WholeNumberOf(FirstValue(SqlSelectComponentUserDef(QString::number(id))));
}

int GetElementUserDefFlag(int id)
{
    return id <= 0 ? 0 : WholeNumberOf(FirstValue(SqlSelectElementUserDef(QString::number(id))));
}

int FindElementById(const QString& symbol)
{
    return symbol.trimmed().isEmpty() ? 0 : WholeNumberOf(FirstValue(SqlSelectElementCountById(symbol.trimmed())));
}

RowTable LoadFCH(const SqlStatement& statement)
{
    RowTable table{QStringList{QString()}};
    if (!OpenComponentsDatabase())
        return table;
    const Recordset rs = OpenRecordset(gChemDb.database, statement);
    messages().setBusy(false);  // the default pointer, as after every query
    if (!rs.valid) {
        // The statement names what the user asked for and may hold values of
        // theirs: it goes to the debug log, the message stays plain.
        const bool empty = statement.text.trimmed().isEmpty();
        WriteDebugLog({QStringLiteral("LoadFCH: ") + rs.error.description, statement.text});
        ShowError(empty ? GetText(364) : GetText(363, 0));
        return table;
    }
    return RecordsetToArray(rs);
}

}  // namespace voran
