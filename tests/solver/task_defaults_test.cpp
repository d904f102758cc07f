#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variants_db.h"
#include "core/messages/db_form_helpers.h"
#include "core/messages/form_helpers.h"
#include "core/platform/pick_lists.h"
#include "core/task/index_check.h"
#include "core/task/item_names.h"
#include "core/task/task_defaults.h"
#include "core/task/task_model.h"
#include "core/units/unit_catalogue.h"
#include "solver/equation_system.h"
#include "solver/solver_settings.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "core/task_fixture.h"

#include <QSqlField>

#include <functional>

#include <gtest/gtest.h>

using namespace voran;

class TaskDefaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        test::recorder().clear();
    }
};

TEST_F(TaskDefaults, NewItemNamesTakeTheFirstFreeNumber)
{
    gTask.Temperatures.Name[2] = "T3";
    const std::pair<const char*, const char*> cases[] = {
        {"T", "T2"}, {"S", "S6"}, {"C", "C1"}, {"R", "R3"}, {"EPS", "EPS2"}, {"SRC", "SRC1"}, {"F", "F1"},
    };
    for (const auto& [kind, name] : cases) {
        QString proposed;
        AddModelItem(ParseKind(kind), proposed);
        EXPECT_EQ(proposed, name) << kind;
    }
    QString kept = "mine";
    AddModelItem(Kind::N, kept);
    EXPECT_EQ(kept, "mine");

    // Data sources are named after the register's names.
    externalNameLists().sourceNames = [] { return QStringList {"SRC1", "src2"}; };
    QString source;
    AddModelItem(Kind::SRC, source);
    EXPECT_EQ(source, "SRC3");
    externalNameLists().sourceNames = nullptr;
}

TEST_F(TaskDefaults, SolverSwitchesFollowTheTask)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        int components;  // the componentBalances argument
        bool heat;
        int component, heatBalance, kinetic, hydraulic, functions;
    };
    const Case cases[] = {
        {"small task", [] {}, 1, true, 1, 1, 0, 0, 1},
        {"no heat asked", [] {}, 1, false, 1, 0, 0, 0, 1},
        {"one component", [] { gTask.Components.Count = 1; }, 1, true, 0, 1, 0, 0, 1},
        {"no energy items",
         [] {
             gTask.EnergyCount = 0;
             gTask.HeatNodes.Count = 0;
             gTask.Exchangers.Count = 0;
         },
         1, true, 1, 0, 0, 0, 1},
        {"a stream with a diameter", [] { gTask.Diameter[2].Value = 0.2; }, 0, true, 0, 1, 1, 0, 1},
        {"hydraulic node", [] { gTask.Nodes.HydraulicCount = 1; }, 1, true, 1, 1, 0, 1, 1},
        {"no active equation", [] { gTask.Equations.Kind[2] = kEquationBalanceUnused; }, 1, true, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        test::MakeSmallTask();
        c.change();
        gSolver.WithoutNormalization = 1;
        gMonteCarloRun = true;
        PrepareSolverSettings(0, c.components, c.heat);
        EXPECT_EQ(gSolver.ComponentBalance, c.component) << c.what;
        EXPECT_EQ(gSolver.HeatBalance, c.heatBalance) << c.what;
        EXPECT_EQ(gSolver.KineticEnergyBalance, c.kinetic) << c.what;
        EXPECT_EQ(gSolver.HydraulicCalculation, c.hydraulic) << c.what;
        EXPECT_EQ(gSolver.UserFunctions, c.functions) << c.what;
        EXPECT_EQ(gSolver.WithoutNormalization, 0) << c.what;
        EXPECT_FALSE(gMonteCarloRun) << c.what;
    }
}

TEST_F(TaskDefaults, SolverLimitsAndVariant)
{
    gSolver.SQPD = 3;
    gSolver.SQP = 0;
    gSolver.STATUSMAX = -2;
    gSolver.ITERTWICE = -1;
    gTask.Variant.Description = "old";
    PrepareSolverSettings(4, 1, true);
    EXPECT_EQ(gSolver.SQPD, 1);
    EXPECT_EQ(gSolver.SQP, 1);
    EXPECT_EQ(gSolver.STATUSMAX, 0);
    EXPECT_EQ(gSolver.ITERTWICE, 0);
    // A variant that cannot be read leaves the task itself.
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_EQ(gTask.Variant.Description, "");
    EXPECT_EQ(gTask.Variant.Param, 0);
}

TEST_F(TaskDefaults, VariantHeaderComesFromTheVariantsFile)
{
    const TaskFileSpec kept = gTaskFile;
    gTaskFile.Folder = test::freshFolder("variants");
    gTaskFile.Name = "PLANT";
    Db handle;
    ASSERT_TRUE(OpenVariantsDatabase(handle, true));
    ASSERT_TRUE(ExecuteDML(handle, SqlInsertVariant(4, "Winter", 2), true));
    handle.close();

    PrepareSolverSettings(4, 1, true);
    EXPECT_EQ(gTask.Variant.Id, 4);
    EXPECT_EQ(gTask.Variant.Description, "Winter");
    EXPECT_EQ(gTask.Variant.Param, 2);

    // A variant the file does not hold falls back to the task itself.
    PrepareSolverSettings(5, 1, true);
    EXPECT_EQ(gTask.Variant.Id, 0);
    EXPECT_EQ(gTask.Variant.Description, "");
    EXPECT_EQ(gTask.Variant.Param, 0);

    CloseVariantsDb();
    EXPECT_FALSE(gVariantsDb.database.isOpen());
    gTaskFile = kept;
}

TEST_F(TaskDefaults, DefaultWetnessesAreSaturatedWaterAndSteam)
{
    CreateDefaultWetnesses();
    const VariableList& w = gTask.Wetnesses;
    ASSERT_EQ(w.Count, 2);
    ASSERT_GE(w.Name.size(), 3);
    EXPECT_EQ(w.Name[1], "Water");
    EXPECT_EQ(w.Name[2], "Steam");
    EXPECT_EQ(w.Description[1], "Saturated water (wetness 100 %)");
    for (int i : {1, 2}) {
        EXPECT_EQ(w.Type[i], "F");
        EXPECT_EQ(w.MaxError[i], 0);
        EXPECT_EQ(w.Source[i], "");
        EXPECT_EQ(w.MeasuredValue[i], w.CalculatedValue[i]);
    }
    EXPECT_EQ(w.MeasuredValue[1], 100);
    EXPECT_EQ(w.MeasuredValue[2], 0);
}

TEST_F(TaskDefaults, AnItemNumberOutOfRangeIsAReportedError)
{
    ReportItemIndexError("GetVariableName", "T", 99);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    const QString text = test::recorder().shown[0].text;
    EXPECT_TRUE(text.contains("GetVariableName")) << text.toStdString();
    EXPECT_TRUE(text.contains("T (99, 0)")) << text.toStdString();
}

TEST(PickLists, HeatFlowUnitsAndPropertyMethods)
{
    const Table2D<QString> units = ListHeatFlowUnits();
    const UnitList expected = GetUnitList("H");
    ASSERT_EQ(units.Upper1() + 1, int(expected.size()));
    for (int r = 0; r <= units.Upper1(); ++r) {
        EXPECT_EQ(units(r, 0), expected[size_t(r)].unit);
        EXPECT_FALSE(units(r, 0).isEmpty());
    }

    const Table2D<QString> methods = ListPropertyMethods();
    ASSERT_EQ(methods.Upper1(), 4);
    EXPECT_EQ(methods(0, 0), "H2O(P,X)");
    EXPECT_EQ(methods(4, 0), "H2OV(T,P)");

    // The stream models: the five water methods, then the density methods.
    const Table2D<QString> models = ListStreamModels();
    ASSERT_EQ(models.Upper1(), 15);
    EXPECT_EQ(models(0, 0), "H2O(P,X)");
    EXPECT_EQ(models(5, 0), "PF-S(T,P)");
    EXPECT_EQ(models(15, 0), "BRINE(T)");
}

TEST(ImageList, PicturesOfTheImagesDatabase)
{
    gFolders.Conf = test::freshFolder("conf-images");
    Table2D<QString> list(0, 1);
    list(0, 0) = "kept";
    EXPECT_TRUE(ListImageIds("IMAG", list));  // no images database: unchanged
    EXPECT_EQ(list(0, 0), "kept");

    Db db;
    ASSERT_TRUE(OpenOrCreateDatabase(gFolders.Conf + "VIMAG.MDB", "IMAG", db, false));
    for (const char* id : {"PUMP", "BOILER", "O'VALVE"})
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO IMAG (ID,DESCR) VALUES(?,?)", {id, QString(id).toLower()}), true));
    db.close();

    ASSERT_TRUE(ListImageIds("IMAG", list));
    ASSERT_EQ(list.Upper1(), 2);
    EXPECT_EQ(list(0, 0), "BOILER");
    EXPECT_EQ(list(1, 0), "O'VALVE");
    EXPECT_EQ(list(2, 1), "pump");

    Table2D<QString> refused(0, 1);
    EXPECT_FALSE(ListImageIds("IMAG; DROP TABLE IMAG", refused));
    EXPECT_EQ(refused(0, 0), "");
    ASSERT_TRUE(ListImageIds("IMAG", list));
    EXPECT_EQ(list.Upper1(), 2);

    // The name rules see the pictures once the list is installed.
    InstallImageIdList();
    EXPECT_FALSE(IsNameUnique("boiler", NameList::I, 0, false));
    EXPECT_TRUE(IsNameUnique("TURBINE", NameList::I, 0, false));
    externalNameLists().imageIds = nullptr;
}

TEST(FieldSize, DeclaredLengthOrValueSizeButAtLeastTheMinimum)
{
    struct Case { int length; QVariant value; int minimum; int size; };
    const Case cases[] = {
        {50, QString("ab"), 10, 50}, {50, QString("ab"), 80, 80},   {-1, QString("abcdef"), 2, 6},
        {0, QByteArray(12, 'x'), 4, 12}, {-1, QVariant(), 7, 7},
    };
    for (const Case& c : cases) {
        QSqlField field("F", c.value.metaType());
        field.setLength(c.length);
        field.setValue(c.value);
        EXPECT_EQ(GetFieldSize(field, c.minimum), c.size) << c.length << " " << c.minimum;
    }
}
