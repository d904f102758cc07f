#include "solver/checks/task_check.h"

#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/platform/paths.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equation_task_fixture.h"
#include "equations/tables/strap_tables.h"
#include "solver/checks/check_services.h"
#include "solver/equation_system.h"
#include "support/example_components.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

namespace voran {
namespace {

QString T(int n) { return GetText(n); }

class TaskCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedData_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("CHECKDATA"));
        CloseStrapTables();
        MakeComponentsDatabase();
        log_ = test::freshFolder(QStringLiteral("CHECKLOG")) + QStringLiteral("RUN.LOG");
        test::recorder().clear();
    }
    void TearDown() override
    {
        taskCheckProbe() = nullptr;
        CloseComponentsDatabase();
        CloseStrapTables();
        gFolders.Data = savedData_;
    }

    // A components database that knows the components of the furnace example.
    static void MakeComponentsDatabase()
    {
        ASSERT_TRUE(test::WriteExampleComponentsDatabase(gFolders.Data));
    }

    static void Open(const char* example)
    {
        ASSERT_TRUE(ReadTaskFile(test::sourceDir() + QStringLiteral("examples/") + QString::fromLatin1(example)));
    }

    QStringList LogLines() const
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    static int AddEquation(const QString& name, const QString& code, int kind)
    {
        EquationList& e = gTask.Equations;
        const int i = ++e.Count;
        ResizeModelArrays();
        e.Name[i] = name;
        e.Code[i] = code;
        e.Kind[i] = kind;
        return i;
    }

    QString savedData_;
    QString log_;
};

TEST_F(TaskCheck, EveryExamplePassesAndIsLeftUnchanged)
{
    for (const char* example : {"MASSBAL.BDT", "STEAM.BDT", "FURNACE.BDT", "HEATER.BDT"}) {
        Open(example);
        const TaskModel before = gTask;
        gSolver.ComponentBalance = 7;
        EXPECT_TRUE(IsTaskOK(log_, QString())) << example << "\n" << LogLines().join("\n").toStdString();
        EXPECT_EQ(gTask, before) << example;
        EXPECT_EQ(gSolver.ComponentBalance, 7) << example;
    }
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(TaskCheck, BrokenCopiesGiveTheirLinesAndFail)
{
    struct Case {
        const char* what;
        const char* example;
        std::function<void()> breakIt;
        QStringList lines;
        // The lines begin the log, which goes on with what follows from them.
        bool leading = false;
    };
    const QString prefix = QStringLiteral("... ");
    const Case cases[] = {
        {"node without inlet", "MASSBAL.BDT", [] { gTask.ToNode[2] = 3; },  // TOA now enters LINEB
         {T(50) + " 'LINEA' " + T(927)}},
        {"node without outlet", "MASSBAL.BDT", [] { gTask.FromNode[4] = 3; },  // FROMA now leaves LINEB
         {T(50) + " 'LINEA' " + T(928)}},
        // The stream's missing pipe data fail its hydraulic calculation as well.
        {"hydraulic stream between nodes without hydraulics", "MASSBAL.BDT", [] { gTask.Hydraulic[2] = 1; },
         {T(50) + " 'SPLIT' " + T(776), T(50) + " 'LINEA' " + T(776)}, true},
        {"exchanger without streams", "STEAM.BDT",
         [] {
             const int e = ++gTask.Exchangers.Count;
             ResizeModelArrays();
             gTask.Exchangers.Id[e] = "ECO";
             gTask.Exchangers.Balancing[e] = 1;
         },
         {T(542) + " 'ECO': " + T(441) + " '0' - " + T(1470) + "!"}},
        {"concentration of no type", "FURNACE.BDT", [] { gTask.Components.ConcType(3, 2) = ""; },
         {T(188) + " O2 <FLUE>: " + T(1939).remove('!') + ": M,N,F "}},
        {"measured flow without a tolerance", "MASSBAL.BDT", [] { gTask.Streams.MaxError[1] = 0; },
         {T(132) + " FEED: " + T(493) + " " + CStrNumber(0) + " - " + T(9183)}},
        {"flow beyond the task's values", "MASSBAL.BDT", [] { gTask.Streams.MeasuredValue[1] = 1e300; },
         {T(132) + " FEED: " + T(492) + " " + CStrNumber(1e300) + " - " + T(9182)}},
        {"measured concentration without a tolerance", "FURNACE.BDT",
         [] {
             gTask.Components.ConcType(3, 2) = "M";
             gTask.Components.ConcMaxError(3, 2) = 0;
         },
         {T(188) + " O2 <FLUE>: " + T(493) + " " + CStrNumber(0) + " - " + T(9183)}},
        {"equation with a comma", "MASSBAL.BDT", [] { AddEquation("UE1", "[S<1>]-1,5", kEquationBalance); },
         {prefix + "UDE/UDF \"UE1\": " + T(1654) + " - " + T(239)}},
    };
    for (const Case& c : cases) {
        Open(c.example);
        c.breakIt();
        QFile::remove(log_);
        EXPECT_FALSE(IsTaskOK(log_, prefix)) << c.what;
        const QStringList lines = LogLines();
        EXPECT_EQ(c.leading ? lines.mid(0, c.lines.size()) : lines, c.lines) << c.what;
    }
}

TEST_F(TaskCheck, MissingAuxiliaryTableOfAPreprocessingFunctionOnce)
{
    Open("MASSBAL.BDT");
    test::MakeAuxTables();  // tables AP, AT, AS
    AddEquation("UDF1", "[#AX<1>]+[#AX<2>]", kEquationPreprocessing);
    AddEquation("UE1", "[#AY<1>]", kEquationBalance);  // a model equation's tables are not looked at
    EXPECT_FALSE(IsTaskOK(log_, QString()));
    EXPECT_EQ(LogLines(), (QStringList {T(487) + " \"STRAPS.DB\": " + T(1867) + " \"AX\" - " + T(1934)}));
}

TEST_F(TaskCheck, SyntaxErrorOfAnEquationText)
{
    Open("MASSBAL.BDT");
    AddEquation("UE1", "[S<1>]-[S<2>]", kEquationBalance);
    AddEquation("UE2", "([S<1>]-[S<2>]", kEquationBalance);
    EXPECT_FALSE(IsTaskOK(log_, QString()));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].startsWith("UDE/UDF \"UE2\": " + T(1654) + " - " + T(238))) << lines[0].toStdString();
}

TEST_F(TaskCheck, PeriodZeroAndEmptyTaskGiveTwoLines)
{
    ClearModel();
    EXPECT_FALSE(IsTaskOK(log_, QString()));
    EXPECT_EQ(LogLines(), (QStringList {T(803) + " - " + T(1206), T(354)}));
}

TEST_F(TaskCheck, ComponentWithoutDatabaseNameIsOnlyAWarning)
{
    Open("FURNACE.BDT");
    gTask.Components.DatabaseName[4] = "";
    EXPECT_TRUE(IsTaskOK(log_, QString()));
    EXPECT_EQ(LogLines(), (QStringList {T(445) + " \"CO2\": " + T(879) + " - " + T(1611)}));
    QFile::remove(log_);
    gTask.Components.DatabaseName[4] = "CARBON MONOXIDE";
    EXPECT_FALSE(IsTaskOK(log_, QString()));
    EXPECT_EQ(LogLines(), (QStringList {T(445) + " \"CO2\": " + T(879) + " \"CARBON MONOXIDE\" " + T(488)}));
}

TEST_F(TaskCheck, ElementMatrixIsBuiltAndLeftEmptyForTheNextUser)
{
    Open("MASSBAL.BDT");
    QString text = QStringLiteral("old");
    EXPECT_TRUE(CheckElementMatrixData(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(gElements.ElementCount, 0);
    EXPECT_TRUE(LogLines().isEmpty());

    CloseComponentsDatabase();
    ASSERT_TRUE(QFile::remove(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB")))));
    EXPECT_FALSE(CheckElementMatrixData(text));
    EXPECT_EQ(text, T(2016) + "!");
}

TEST_F(TaskCheck, FormationHeatDataFromTheComponentsDatabase)
{
    Open("FURNACE.BDT");
    QString text;
    // The database knows the names but neither formulas nor heats of formation.
    EXPECT_FALSE(CheckFormationHeatData(text));
    EXPECT_EQ(text, T(2017) + ": " + T(1934).toLower() + "!");

    CloseComponentsDatabase();
    {
        Db db;
        ASSERT_TRUE(CheckComponentsDatabase(db));
        for (const char* row : {
                 "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(1,'C','Carbon',0,12.011,0)",
                 "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(2,'H','Hydrogen',0,1.008,0)",
                 "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(3,'O','Oxygen',0,15.999,0)",
                 "INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(4,'N','Nitrogen',0,14.007,0)",
                 "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,1,1)", "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(1,2,4)",
                 "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(2,3,2)", "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(3,4,2)",
                 "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,1,1)", "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(4,3,2)",
                 "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,2,2)", "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(5,3,1)",
                 "INSERT INTO FHEAT (IDX,HEAT) VALUES(1,-74870)", "INSERT INTO FHEAT (IDX,HEAT) VALUES(2,0)",
                 "INSERT INTO FHEAT (IDX,HEAT) VALUES(3,0)", "INSERT INTO FHEAT (IDX,HEAT) VALUES(4,-393510)",
                 "INSERT INTO FHEAT (IDX,HEAT) VALUES(5,-241830)",
                 // The task's steam takes the heat of formation of liquid water.
                 "INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(6,'Water',0,0)",
                 "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,2,2)", "INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(6,3,1)",
                 "INSERT INTO FHEAT (IDX,HEAT) VALUES(6,-285830)"})
            ASSERT_TRUE(ExecuteDML(db, QString::fromLatin1(row), true)) << row;
        CloseObject(db);
    }
    Open("FURNACE.BDT");
    EXPECT_TRUE(CheckFormationHeatData(text)) << text.toStdString();
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(gTask.Components.FormationHeat[1], -74870e3);
    EXPECT_EQ(gTask.Components.FormationHeat[5], -285830e3);

    Open("FURNACE.BDT");
    CloseComponentsDatabase();
    ASSERT_TRUE(QFile::remove(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("VFCH.MDB")))));
    EXPECT_FALSE(CheckFormationHeatData(text));
    EXPECT_EQ(text, T(2016) + "!");
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(TaskCheck, TooManyTemperaturesFailWithTheCapacityLines)
{
    Open("MASSBAL.BDT");
    gTask.Temperatures.Count = gLimits.MaxItems + 1;
    ResizeModelArrays();
    EXPECT_FALSE(IsTaskOK(log_, QString()));
    EXPECT_EQ(LogLines(), (QStringList {"", T(562), ""}));
}

TEST_F(TaskCheck, ErrorInsideTheCheckLeavesTaskAndSolverAsTheyWere)
{
    for (int check : {1, 11, 13, 16, 17, 20}) {
        Open("STEAM.BDT");
        const TaskModel before = gTask;
        gSolver.ComponentBalance = 3;
        taskCheckProbe() = [check](int at) {
            if (at == check)
                throw std::runtime_error("injected");
        };
        test::recorder().clear();
        EXPECT_FALSE(IsTaskOK(log_, QString())) << check;
        EXPECT_EQ(gTask, before) << check;
        EXPECT_EQ(gSolver.ComponentBalance, 3) << check;
        EXPECT_EQ(test::recorder().shown.size(), 1u) << check;  // the error report
    }
}

}  // namespace
}  // namespace voran
