#include "refdata/components_seed.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "refdata/reference_tables.h"
#include "refdata/seeded_database.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace voran {

namespace {

const QStringList kTables = {"CHEMCOMP", "CHEMELEM", "ELEM",  "MIX",  "CRIT",
                             "VAPORCP",  "FHEAT",    "PETRO", "ALIAS", "BWR"};

// The type descriptions the editors write (language 0): -1 mixture, 0..2 the
// kinds of pure components.
QString typeDescription(int type)
{
    const int number = type < 0 ? 1843 : 1844 + qMin(type, 2);
    return GetText(number, 0).left(25);
}

QVariant numberOrNull(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QVariant(value) : QVariant(QMetaType(QMetaType::Double));
}

QVariant textOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text.trimmed());
}

QString remark(const QString& text)
{
    return text.left(50);
}

// Writes the rows; false at the first refused row or unknown reference.
class Writer {
public:
    explicit Writer(const Db& db) : db_(db) {}

    bool run()
    {
        return elements() && components() && composition() && mixtures() && heats() && critical() &&
               heatCapacities();
    }

    QString failedTable() const { return failed_; }

private:
    bool insert(const QString& table, const QString& sql, const QVariantList& values)
    {
        if (ExecuteDML(db_, SqlStatement(sql, values), true))
            return true;
        failed_ = table;
        return false;
    }

    bool unknown(const QString& table)
    {
        failed_ = table;
        return false;
    }

    bool elements()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMELEM"));
        int count = 0;
        for (const QStringList& row : t.rows) {
            const QString id = t.cell(row, "ID");
            elementCounts_.insert(id.toCaseFolded(), ++count);
            elementIds_.insert(id.toCaseFolded(), id);
            if (!insert(t.name,
                        "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,TP_DESC,AW,USER_DEF) VALUES (?,?,?,0,?,?,0)",
                        {count, id, t.cell(row, "NAME"), typeDescription(0), numberOrNull(t.cell(row, "AW"))}))
                return false;
        }
        return true;
    }

    bool components()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMCOMP"));
        int count = 0;
        for (const QStringList& row : t.rows) {
            const QString name = t.cell(row, "NAME");
            const int type = t.cell(row, "TYPE").toInt();
            componentCounts_.insert(name, ++count);
            if (!insert(t.name,
                        "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,MW,TYPE,TP_DESC,USER_DEF,FORMULA) "
                        "VALUES (?,?,?,?,?,?,0,?)",
                        {count, name, textOrNull(t.cell(row, "CAS")), numberOrNull(t.cell(row, "MW")), type,
                         typeDescription(type), textOrNull(t.cell(row, "FORMULA"))}))
                return false;
        }
        return true;
    }

    bool composition()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("ELEM"));
        for (const QStringList& row : t.rows) {
            const int component = componentCounts_.value(t.cell(row, "COMPONENT"));
            const QString symbol = t.cell(row, "ELEMENT").toCaseFolded();
            const int element = elementCounts_.value(symbol);
            if (component == 0 || element == 0)
                return unknown(t.name);
            if (!insert(t.name, "INSERT INTO ELEM (IDX,IDX2,ID,ATOMS) VALUES (?,?,?,?)",
                        {component, element, elementIds_.value(symbol), numberOrNull(t.cell(row, "ATOMS"))}))
                return false;
        }
        return true;
    }

    bool mixtures()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("MIX"));
        for (const QStringList& row : t.rows) {
            const int mixture = componentCounts_.value(t.cell(row, "MIXTURE"));
            const QString memberName = t.cell(row, "MEMBER");
            const int member = componentCounts_.value(memberName);
            if (mixture == 0 || member == 0)
                return unknown(t.name);
            if (!insert(t.name, "INSERT INTO MIX (IDX,IDX2,NAME,FRACT) VALUES (?,?,?,?)",
                        {mixture, member, memberName, numberOrNull(t.cell(row, "FRACT"))}))
                return false;
        }
        return true;
    }

    bool heats()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("FHEAT"));
        for (const QStringList& row : t.rows) {
            const QString name = t.cell(row, "NAME");
            const int idx = componentCounts_.value(name);
            if (idx == 0)
                return unknown(t.name);
            if (!insert(t.name, "INSERT INTO FHEAT (IDX,NAME,HEAT,REMARK) VALUES (?,?,?,?)",
                        {idx, name, numberOrNull(t.cell(row, "HEAT")), remark(SourceRemark(t.cell(row, "SOURCE")))}))
                return false;
        }
        return true;
    }

    bool critical()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("CRIT"));
        for (const QStringList& row : t.rows) {
            const QString name = t.cell(row, "NAME");
            const int idx = componentCounts_.value(name);
            if (idx == 0)
                return unknown(t.name);
            if (!insert(t.name, "INSERT INTO CRIT (IDX,NAME,TC,PC,VC,ZC,OMEGA,REMARK) VALUES (?,?,?,?,?,?,?,?)",
                        {idx, name, numberOrNull(t.cell(row, "TC")), numberOrNull(t.cell(row, "PC")),
                         numberOrNull(t.cell(row, "VC")), numberOrNull(t.cell(row, "ZC")),
                         numberOrNull(t.cell(row, "OMEGA")), remark(SourceRemark(t.cell(row, "SOURCE")))}))
                return false;
        }
        return true;
    }

    bool heatCapacities()
    {
        const ReferenceTable t = LoadReferenceTable(QStringLiteral("VAPORCP"));
        for (const QStringList& row : t.rows) {
            const QString name = t.cell(row, "NAME");
            const int idx = componentCounts_.value(name);
            if (idx == 0)
                return unknown(t.name);
            // The range and the deviation of the fit go with the coefficients.
            const QString note = SourceRemark(t.cell(row, "SOURCE")) + QStringLiteral(" %1-%2 K, dev %3")
                                                                           .arg(t.cell(row, "TMIN"), t.cell(row, "TMAX"),
                                                                                t.cell(row, "MAXDEV"));
            if (!insert(t.name, "INSERT INTO VAPORCP (IDX,NAME,A,B,C,D,E,REMARK) VALUES (?,?,?,?,?,?,?,?)",
                        {idx, name, numberOrNull(t.cell(row, "A")), numberOrNull(t.cell(row, "B")),
                         numberOrNull(t.cell(row, "C")), numberOrNull(t.cell(row, "D")),
                         numberOrNull(t.cell(row, "E")), remark(note)}))
                return false;
        }
        return true;
    }

    Db db_;
    QString failed_;
    QHash<QString, int> elementCounts_;  // by folded symbol
    QHash<QString, QString> elementIds_;
    QHash<QString, int> componentCounts_;
};

void reportFailure(const QString& table)
{
    dbReport().showError(GetText(1834) + QStringLiteral(" - ") + table, paths::databaseFile(QStringLiteral("VFCH.MDB")));
}

}  // namespace

namespace {

// Writes the reference data into the new file `building`; false (reported
// when a row was refused) when a step fails.
bool buildComponentsDatabase(const QString& building)
{
    Db db;
    for (const QString& table : kTables) {
        if (!OpenOrCreateDatabase(building, table, db, false)) {
            CloseObject(db);
            return false;
        }
    }
    bool written = false;
    bool committed = false;
    QString failedTable;
    {
        // The writer and the connection end before the database closes: a
        // connection still held would stay in use after it.
        Writer writer(db);
        QSqlDatabase connection = db.connection();
        connection.transaction();
        written = writer.run();
        committed = written && connection.commit();
        if (!written) {
            connection.rollback();
            failedTable = writer.failedTable();
        }
    }
    CloseObject(db);
    if (!written)
        reportFailure(failedTable);
    return committed;
}

// The components database and how it is seeded.
SeededDatabase componentsDatabase()
{
    return SeededDataFile(QStringLiteral("VFCH.MDB"), QStringLiteral("CHEMCOMP"), true, buildComponentsDatabase, 9501);
}

}  // namespace

bool WriteComponentsDatabase(const QString& path)
{
    const QString file = paths::databaseFile(path);
    if (QFileInfo::exists(file))
        return false;
    return WriteSeededDatabase(componentsDatabase(), file);
}

bool EnsureComponentsDatabase(const QString& title, bool emptyToo)
{
    return EnsureSeededDatabase(componentsDatabase(), title, emptyToo);
}

bool UpgradeComponentsDatabase()
{
    const QString path = paths::join(gFolders.Data, QStringLiteral("VFCH.MDB"));
    if (!QFileInfo::exists(paths::databaseFile(path)))
        return false;
    Db db;
    const bool ok = CheckComponentsDatabase(db);
    CloseObject(db);
    return ok;
}

}  // namespace voran
