#include "export_target_fixture.h"

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "solver/equation_system.h"
#include "sources/source_register.h"

#include <gtest/gtest.h>

namespace voran::test {

namespace {

void Insert(const QString& table, const QMap<QString, QString>& columns)
{
    Db db;
    ASSERT_TRUE(UpgradeSourcesDatabase(db));
    QStringList names, marks;
    QVariantList values;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    const SqlStatement insert(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',') +
                                  QStringLiteral(") VALUES (") + marks.join(u',') + QLatin1Char(')'),
        values);
    const ExecResult result = RunStatement(db, insert);
    EXPECT_EQ(result.rowsAffected, 1) << table.toStdString() << ": " << result.error.description.toStdString();
    db.close();
    // The register changed behind the program's back: its next user loads it.
    ResetSourceTables();
}

}  // namespace

void RegisterSource(const QString& id)
{
    Insert(QStringLiteral("SOURCES"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("CNN"), QStringLiteral("Driver=x")},
            {QStringLiteral("VTAB"), QStringLiteral("VALUES")}, {QStringLiteral("VCOL"), QStringLiteral("VAL")},
            {QStringLiteral("SRC"), QStringLiteral("3")}, {QStringLiteral("FMT"), QStringLiteral("1")},
            {QStringLiteral("BASIS"), QStringLiteral("0")}});
}

void RegisterTarget(const QString& id, const QMap<QString, QString>& columns)
{
    QMap<QString, QString> row = columns;
    row.insert(QStringLiteral("ID"), id);
    Insert(QStringLiteral("TARGETS"), row);
}

QMap<QString, QString> DefaultTargetColumns()
{
    return {{"MF", "F"}, {"C", "C"}, {"HF", "H"}, {"M", "M"}, {"T", "T"}, {"P", "P"}, {"X", "X"}, {"EPS", "E"},
        {"A", "V"}, {"HTC", "HTC"}, {"Q", "Q"}, {"RE", "RE"}, {"QMIN", "QMIN"}, {"DELIM", ":"}, {"PREF", "0"},
        {"MSRD", "M"}, {"CALC", "C"}, {"ERR", "E"}, {"DELIM2", "."}, {"PREF2", "1"}};
}

void MakeSolvedExportTask()
{
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Concentration = QStringLiteral("%");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Pressure = QStringLiteral("BAR");
    t.Units.Energy = QStringLiteral("KJ");
    InitTaskUnits(t);
    t.Components.Count = 2;
    t.Nodes.Count = 1;
    t.Streams.Count = 3;
    t.Temperatures.Count = 2;
    t.Exchangers.Count = 1;
    t.Reactions.Count = 1;
    t.Reactors.Count = 1;
    ResizeModelArrays();
    t.Components.Name[1] = QStringLiteral("A");
    t.Components.Name[2] = QStringLiteral("B");
    t.Nodes.Id[0] = QString::fromLatin1(kEnvironmentNodeName);
    t.Nodes.Id[1] = QStringLiteral("N1");

    VariableList& s = t.Streams;
    const struct {
        const char* name;
        const char* type;
        double measured, reconciled, maxError, calculatedError;
        const char* source;
        const char* exportTag;
        int from, to, master;
    } streams[] = {
        {"S1", "MC", 10, 10.5, .5, .2, "pi1:FI1[kg/h]", "", 0, 1, 1},
        {"S2", "NN", 0, 500, 0, -1, "", "", 1, 0, 2},
        {"S3", "F", 5, 5.5, 0, 0, "PI1:LT3[T]", "OWN3", 1, 0, 1},
    };
    for (int i = 1; i <= 3; ++i) {
        const auto& d = streams[i - 1];
        s.Name[i] = QString::fromLatin1(d.name);
        s.Description[i] = QStringLiteral("Stream ") + s.Name[i];
        s.Type[i] = QString::fromLatin1(d.type);
        s.MeasuredValue[i] = d.measured;
        s.CalculatedValue[i] = d.reconciled;
        s.MaxError[i] = d.maxError;
        s.CalculatedError[i] = d.calculatedError;
        s.Source[i] = QString::fromLatin1(d.source);
        s.ExportTag[i] = QString::fromLatin1(d.exportTag);
        t.FromNode[i] = d.from;
        t.ToNode[i] = d.to;
        t.Master[i] = d.master;
    }
    t.Energy[2] = 1;
    t.Stock[3] = 1;

    ComponentList& c = t.Components;
    c.ConcType(1, 1) = QStringLiteral("M");
    c.ConcMeasured(1, 1) = 40;
    c.ConcCalculated(1, 1) = 41;
    c.ConcMaxError(1, 1) = 1;
    c.ConcCalculatedError(1, 1) = .3;
    c.ConcExportTag(1, 1) = QStringLiteral("XA1[%]");
    c.ConcType(1, 2) = QStringLiteral("F");
    c.ConcMeasured(1, 2) = 60;
    c.ConcCalculated(1, 2) = 59;

    VariableList& temps = t.Temperatures;
    temps.Name[1] = QStringLiteral("T1");
    temps.Type[1] = QStringLiteral("M");
    temps.MeasuredValue[1] = 100;
    temps.CalculatedValue[1] = 101;
    temps.MaxError[1] = 3;
    temps.CalculatedError[1] = 2;
    temps.ExportTag[1] = QStringLiteral("TT1[K]");
    temps.Name[2] = QStringLiteral("T2");
    temps.Type[2] = QStringLiteral("N");
    temps.CalculatedValue[2] = 50;
    temps.CalculatedError[2] = -1;

    t.Exchangers.Id[1] = QStringLiteral("E1");
    t.Exchangers.Description[1] = QStringLiteral("Cooler");
    t.Exchangers.Htc[1] = 250;
    t.Exchangers.HeatDuty[1] = 1000;
    t.Exchangers.HeatDutyTag[1] = QStringLiteral("QE1[kj/h]");

    t.Reactions.Name[1] = QStringLiteral("R1");
    t.Reactions.Description[1] = QStringLiteral("Reaction one");
    t.Reactors.Node[1] = 1;
    t.Reactors.ReactionCount[1] = 1;
    t.Reactors.Reactions(1, 1) = 1;
    t.Reactors.Extent(1, 1) = 2.5;

    t.Target = QStringLiteral("TRG");
    gSolver.SumSquares = 3.2;
    gSolver.QminCritical = 6.4;
    gTaskData.ExportPrefix = QStringLiteral(" P_ ");
}

}  // namespace voran::test
