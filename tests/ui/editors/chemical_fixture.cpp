/*
 * Gives the editor tests a throwaway components database and tasks that refer to it.
 * MakeChemicalDatabase moves the global data folder to a new temporary one, lets
 * CheckComponentsDatabase open the database there and runs the insert statements.
 * DropChemicalDatabase undoes this with the help of the remembered folder, so the two are used as
 * a pair around a test. TaskWithComponents works on the global task alone and stores database
 * names without looking them up.
 */
#include "ui/editors/chemical_fixture.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

namespace voran::test {

namespace {

// The data folder to go back to. Empty means that nothing is remembered, so a folder setting that
// was itself empty is kept as a single space.
QString gSavedData;

// Run from top to bottom. ELEM and MIX refer to entries by COUNT: IDX is the compound, IDX2 the
// element in ELEM and the member compound in MIX. So (1,2,1) and (1,3,4) in ELEM give Methane one
// C and four H, and (8,1,0.85) in MIX makes Natural gas 0.85 Methane.
const char* const kRows[] = {
    "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'O','Oxygen',0,15.999,0)",
    "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'C','Carbon',0,12.011,0)",
    "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'H','Hydrogen',0,1.008,0)",
    "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(4,'N','Nitrogen',0,14.007,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(1,'Methane','74-82-8',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(2,'Ethane','74-84-0',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(3,'Nitrogen','7727-37-9',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(4,'Water','7732-18-5',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(5,'Steam','7732-18-5',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(6,'Carbon dioxide','124-38-9',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(7,'Oxygen','7782-44-7',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(8,'Natural gas',-1,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(9,'Fuel blend',-1,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(10,'Coal',1,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(11,'Mystery',0,0)",
    "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(12,'Heavy cut',2,0)",
    // CH4, C2H6, N2, H2O (Water and Steam), CO2, O2
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,2,1)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,3,4)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,2,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,3,6)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,4,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,3,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,1,1)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,3,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,1,1)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,2,1)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,1,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(7,1,2)",
    // Coal by mass percents, Mystery CH2, Heavy cut C 86 H 14
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,2,80)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,3,5)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,4,5)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(10,1,10)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(11,2,1)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(11,3,2)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(12,2,86)",
    "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(12,3,14)",
    "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(8,1,0.85)",
    "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(8,2,0.1)",
    "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(8,3,0.05)",
    "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(9,1,0.6)",
    "INSERT INTO MIX (IDX,IDX2,FRACT) VALUES(9,2,0.4)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(1,-74870)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(2,-84000)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(3,0)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(4,-285830)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(5,-241830)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(6,-393510)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(7,0)",
    "INSERT INTO FHEAT (IDX,HEAT) VALUES(10,-30000)",
    // SPGR, MEABP in K, KV100 and KV210 in cSt
    "INSERT INTO PETRO (IDX,SPGR,MEABP,KV100,KV210) VALUES(12,0.85,520,10.5,3.2)",
};

}  // namespace

// May be called again before DropChemicalDatabase, as tests do that repeat SetUp for each case;
// the folder remembered first stays the one to return to.
bool MakeChemicalDatabase()
{
    // Without this check a second call would remember the temporary folder of the first one as the
    // original.
    if (gSavedData.isEmpty())
        gSavedData = gFolders.Data.isEmpty() ? QStringLiteral(" ") : gFolders.Data;
    CloseComponentsDatabase();
    // The "/voran-chem-" part is the mark DropChemicalDatabase looks for before it deletes, so the
    // two texts must stay the same.
    const QString folder = QDir::tempPath() + QStringLiteral("/voran-chem-") + QUuid::createUuid().toString(QUuid::Id128)
                           + QLatin1Char('/');
    QDir().mkpath(folder);
    gFolders.Data = folder;
    Db db;
    bool ok = CheckComponentsDatabase(db);
    // After the first failure ok stays false and the remaining statements are skipped, but the
    // database is still closed below.
    for (const char* row : kRows)
        ok = ok && ExecuteDML(db, QString::fromLatin1(row), true);
    CloseObject(db);
    return ok;
}

void DropChemicalDatabase()
{
    // Closed before the folder goes, because Windows does not delete a file that is still open.
    CloseComponentsDatabase();
    // Deletes a folder that carries the mark and no other, so a call without a database made
    // before leaves the real data folder alone.
    if (!gFolders.Data.isEmpty() && gFolders.Data.contains(QStringLiteral("/voran-chem-")))
        QDir(gFolders.Data).removeRecursively();
    // Trimming turns the single space back into an empty setting.
    if (!gSavedData.isEmpty())
        gFolders.Data = gSavedData.trimmed();
    gSavedData.clear();
    // Keeps element data gathered from this database out of the next test.
    gElements = ElementMatrix {};
}

void TaskWithComponents(const QStringList& databaseNames)
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    // The counts come first and ResizeModelArrays after them, since the loops below write up to
    // these counts.
    t.Streams.Count = 1;
    t.Auxiliaries.Count = 4;
    t.Components.Count = int(databaseNames.size());
    ResizeModelArrays();
    t.Streams.Name[1] = QStringLiteral("S1");
    t.Master[1] = 1;
    for (int v = 1; v <= 4; ++v)
        t.Auxiliaries.Name[v] = QStringLiteral("V%1").arg(v);
    // Task arrays count from 1 and the list from 0: {"Natural gas", ""} gives C1 bound to Natural
    // gas and C2 unbound.
    for (int i = 1; i <= t.Components.Count; ++i) {
        t.Components.Name[i] = QStringLiteral("C%1").arg(i);
        t.Components.DatabaseName[i] = databaseNames[i - 1];
        t.Components.ConcType(1, i) = QStringLiteral("F");
    }
}

}  // namespace voran::test
