#include "equation_task_fixture.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_straps.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/tables/strap_tables.h"
#include "support/test_env.h"

namespace voran::test {

namespace {

void Names(VariableList& list, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        list.Name[i + 1] = names[i];
}

}  // namespace

void MakeEquationTask()
{
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Nodes.Count = 3;
    t.Streams.Count = 4;
    t.Components.Count = 3;
    t.Temperatures.Count = 5;
    t.Pressures.Count = 5;
    t.Wetnesses.Count = 3;
    t.Roughnesses.Count = 2;
    t.Auxiliaries.Count = 3;
    t.Exchangers.Count = 2;
    t.Reactions.Count = 2;
    t.Reactors.Count = 1;
    t.HeatFunctions.Count = 2;
    t.Equations.Count = 3;
    ResizeModelArrays();
    t.Nodes.Id[0] = "ENVIRON";
    for (int n = 1; n <= 3; ++n)
        t.Nodes.Id[n] = QString("N%1").arg(n);
    Names(t.Streams, {"FEED", "Prod", "S3", "S4"});
    for (int s = 1; s <= 4; ++s)
        t.Master[s] = s;
    t.Components.Name[1] = "N2";
    t.Components.Name[2] = "H2O";
    t.Components.Name[3] = "CO2";
    Names(t.Temperatures, {"T1", "T2", "T3", "T4", "T5"});
    Names(t.Pressures, {"P1", "P2", "P3", "P4", "P5"});
    Names(t.Wetnesses, {"X1", "X2", "X3"});
    Names(t.Roughnesses, {"EPS1", "EPS2"});
    Names(t.Auxiliaries, {"V1", "V2", "V3"});
    t.Exchangers.Id[1] = "E1";
    t.Exchangers.Id[2] = "E2";
    t.Reactions.Name[1] = "R1";
    t.Reactions.Name[2] = "R2";
    t.Reactors.Node[1] = 3;
    t.Reactors.ReactionCount[1] = 2;
    t.Reactors.Reactions(1, 1) = 2;
    t.Reactors.Reactions(1, 2) = 1;
    t.HeatFunctions.Name[1] = "HF1";
    t.HeatFunctions.Name[2] = "HF2";
    for (int e = 1; e <= 3; ++e) {
        t.Equations.Name[e] = QString("UE%1").arg(e);
        t.Equations.Kind[e] = kEquationBalance;
    }
}

QString MakeAuxTables()
{
    const QString saved = gFolders.Data;
    static int n = 0;
    gFolders.Data = freshFolder(QStringLiteral("AUXTABLES%1").arg(++n));
    CloseStrapTables();
    Db db;
    OpenStrapsTable(db);
    const char* rows[][3] = {{"AP", "BAR", "M3"}, {"AT", "C", "M3"}, {"AS", "T/H", "M3"}};
    for (const auto& r : rows)
        ExecuteDML(db, SqlInsertStrapRow(0, r[0], QStringLiteral("AUX"), {r[0], "", r[1], r[2]}), true);
    CloseObject(db);
    return saved;
}

}  // namespace voran::test
