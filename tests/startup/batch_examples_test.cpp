// The shipped examples calculated by the batch period loop with the program's
// own services (task check, the solver settings proposed for the task, the
// solver): every reconciled value is the one of the example's golden listing,
// and an energy task closes its energy balance.
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "properties/streams/calc_error_context.h"
#include "solver/equation_system.h"
#include "solver/equations/heat_node_balances.h"
#include "solver/solver_settings.h"
#include "startup/batch_periods.h"
#include "support/example_components.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voran;

namespace {

// The reconciled values of a results listing: "S:name", "T:name", "P:name",
// "X:name" for the variable tables, "C:stream:component" for the
// compositions.
QHash<QString, double> listingValues(const QString& path)
{
    QHash<QString, double> values;
    const QStringList lines = QString::fromUtf8(test::readFile(path)).split(QRegularExpression("\r?\n"));
    const QList<QPair<QString, QString>> titles = {
        {" S T R E A M S", "S"},         {" E N E R G Y   S T R E A M S", "S"}, {" T e m p e r a t u r e s", "T"},
        {" P r e s s u r e s", "P"},     {" W e t n e s s e s", "X"},           {" M E A S U R E D   V A L U E S", "C"},
    };
    const QRegularExpression spacedTitle("^ \\S \\S \\S");
    QString kind, stream;
    bool rows = false;
    for (const QString& line : lines) {
        if (spacedTitle.match(line).hasMatch()) {
            // a spaced-out title starts a section; one we do not read ends the last
            kind.clear();
            for (const auto& [title, k] : titles)
                if (line.startsWith(title))
                    kind = k;
            rows = false;
            continue;
        }
        if (line.startsWith(" Stream: "))
            stream = line.mid(9).section(' ', 0, 0);
        if (line.startsWith(" ---")) {
            rows = true;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            rows = false;
            continue;
        }
        // the stream property table ("Density = ...") shares the title
        if (!rows || kind.isEmpty() || line.contains(" = "))
            continue;
        const QStringList cells = line.simplified().split(' ');
        bool number = false;
        const int component = cells.value(0).toInt(&number);
        // an unobservable variable shows no reconciled value
        bool reconciled = false;
        const double value = cells.value(kind == "C" ? 4 : 3).toDouble(&reconciled);
        if (!reconciled)
            continue;
        if (kind == "C") {
            if (number)
                values.insert("C:" + stream + ":" + QString::number(component), value);
        } else {
            values.insert(kind + ":" + cells.value(0), value);
        }
    }
    return values;
}

int indexOf(const VariableList& list, const QString& name)
{
    for (int i = 1; i <= list.Count; ++i)
        if (list.Name.value(i) == name)
            return i;
    return 0;
}

// The value of a listing key in a task record; NaN when the task has no such
// variable.
double taskValue(const TaskModel& t, const QString& key)
{
    const QStringList parts = key.split(':');
    const VariableList* list = parts[0] == "S"   ? &t.Streams
                               : parts[0] == "T" ? &t.Temperatures
                               : parts[0] == "P" ? &t.Pressures
                               : parts[0] == "X" ? &t.Wetnesses
                                                 : &t.Streams;
    const int i = indexOf(*list, parts[1]);
    if (i == 0)
        return std::nan("");
    if (parts[0] == "C") {
        // a stream that takes its composition from another shows that one
        const int master = t.Master.value(i) > 0 ? t.Master.value(i) : i;
        return t.Components.ConcCalculated.At(master, parts[2].toInt());
    }
    return list->CalculatedValue.value(i);
}

// |residual| of the heat node's energy balance at a solution in internal
// units, and the largest of its terms.
void heatNodeResidual(const TaskModel& solved, int heatNode, double& residual, double& largest)
{
    const TaskModel kept = gTask;
    gTask = solved;
    residual = largest = 0;
    const int node = gTask.HeatNodes.Node.value(heatNode);
    for (int k = 1; k <= gTask.Nodes.StreamCount.value(node); ++k) {
        const int entry = gTask.Nodes.Streams.At(node, k);
        double h = 0, e = 0;
        bool failed = false;
        const double term = GetHeatNodeStreamTerm(heatNode, std::abs(entry), k, 1.0, h, e, failed);
        EXPECT_FALSE(failed) << k;
        residual += entry > 0 ? term : -term;
        largest = std::max(largest, std::fabs(term));
    }
    residual = std::fabs(residual);
    gTask = kept;
}

class BatchExamples : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        savedHome_ = qEnvironmentVariable("VORAN_HOME");
        root_ = test::freshFolder(QStringLiteral("batch_") + GetParam());
        qputenv("VORAN_HOME", root_.toUtf8());
        QDir().mkpath(root_ + "TASK");
        ASSERT_TRUE(QFile::copy(test::sourceDir() + "examples/" + GetParam() + ".BDT",
                                root_ + "TASK/" + GetParam() + ".BDT"));
        QDir().mkpath(root_ + "DATA");
        ASSERT_TRUE(test::WriteExampleComponentsDatabase(root_ + "DATA/"));
        gAppState = AppState {};
        gRunFiles = RunFileNames {};
        gBatch = gBatchEmpty;
        gBatch.Mode = "AC";
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = true;
        BatchCalculationServices& s = batchCalculationServices();
        s = DefaultBatchCalculationServices();
        // The real solve; its results are kept before the run closes the task.
        s.solve = [this, real = s.solve](int variant, StatusPanels* form) {
            if (massOnly_)
                PrepareSolverSettings(variant, 0, false);
            heatBalance_ = gSolver.HeatBalance;
            componentBalance_ = gSolver.ComponentBalance;
            const bool ok = real(variant, form);
            results_ = gTaskResults;
            internal_ = gTaskSolvedInternal;
            return ok;
        };
    }
    void TearDown() override
    {
        batchCalculationServices() = DefaultBatchCalculationServices();
        gAppState = AppState {};
        gRunFiles = RunFileNames {};
        gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
        qputenv("VORAN_HOME", savedHome_.toUtf8());
    }
    BatchRunResult run()
    {
        return RunBatchPeriods(0, root_ + "TASK/" + GetParam() + ".BDT", "01.01.2024", "01.01.2024", 0);
    }
    QString runLog() const
    {
        const QStringList logs = QDir(root_ + "LOGBOOK").entryList({"*.LOG"}, QDir::Files);
        return logs.isEmpty() ? QString() : QString::fromUtf8(test::readFile(root_ + "LOGBOOK/" + logs.first()));
    }

    QString root_;
    QString savedHome_;
    bool massOnly_ = false;
    int heatBalance_ = -1;
    int componentBalance_ = -1;
    TaskModel results_;
    TaskModel internal_;
};

TEST_P(BatchExamples, ReconciledValuesAreThoseOfTheGoldenListing)
{
    const BatchRunResult r = run();
    ASSERT_EQ(r.code, kBatchOk);
    ASSERT_EQ(r.calculated, 1) << runLog().toStdString();
    EXPECT_FALSE(r.serviceMissing) << runLog().toStdString();
    EXPECT_TRUE(r.solved);
    EXPECT_FALSE(runLog().contains("not available")) << runLog().toStdString();

    const QHash<QString, double> golden =
        listingValues(test::sourceDir() + "tests/solver/golden/" + GetParam() + ".RES");
    ASSERT_FALSE(golden.isEmpty());
    for (auto it = golden.begin(); it != golden.end(); ++it) {
        const double value = taskValue(results_, it.key());
        // the listing shows three decimals
        EXPECT_NEAR(value, it.value(), 5.01e-4 + 1e-9 * std::fabs(it.value())) << it.key().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, BatchExamples, ::testing::Values("MASSBAL", "STEAM", "FURNACE", "HEATER"));

class BatchEnergyTask : public BatchExamples {};

// A solve of the mass balances alone leaves the heat node's measured heat
// unbalanced; the batch run balances it.
TEST_P(BatchEnergyTask, TheRunClosesTheEnergyBalance)
{
    ASSERT_EQ(run().calculated, 1) << runLog().toStdString();
    EXPECT_EQ(heatBalance_, 1);
    ASSERT_GE(internal_.HeatNodes.Count, 1);
    double residual = 0, largest = 0;
    heatNodeResidual(internal_, 1, residual, largest);
    ASSERT_GT(largest, 0);
    EXPECT_LT(residual, 1e-6 * largest) << residual << " of " << largest;

    massOnly_ = true;
    ASSERT_EQ(run().calculated, 1) << runLog().toStdString();
    EXPECT_EQ(heatBalance_, 0);
    heatNodeResidual(internal_, 1, residual, largest);
    EXPECT_GT(residual, 1e-3 * largest) << "a mass-only solve cannot close it";
}

INSTANTIATE_TEST_SUITE_P(Examples, BatchEnergyTask, ::testing::Values("HEATER"));

}  // namespace

namespace {

class BatchWarnings : public BatchExamples {
protected:
    // The task file with the given texts replaced.
    void edit(const QList<QPair<QString, QString>>& replacements)
    {
        const QString path = root_ + "TASK/" + GetParam() + ".BDT";
        QString text = QString::fromLatin1(test::readFile(path));
        for (const auto& [from, to] : replacements) {
            ASSERT_TRUE(text.contains(from)) << from.toStdString();
            text.replace(from, to);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
    }
    QString warnings() const { return QString::fromUtf8(test::readFile(root_ + "LOGBOOK/" + GetParam() + ".WRN")); }
};

// A feed measured far too low leaves the unmeasured flow to line B negative.
TEST_P(BatchWarnings, ANegativeFlowIsListed)
{
    edit({{"\"M\",101.2,2,\"M:101.2:2[T/H]\"", "\"M\",10,2,\"M:10:2[T/H]\""}});
    ASSERT_EQ(run().calculated, 1) << runLog().toStdString();
    const QString text = warnings();
    const qsizetype at = text.indexOf("NEGATIVE FLOWS\r\n\r\n");
    ASSERT_GE(at, 0) << text.toStdString();
    // line B's two streams, in name order
    EXPECT_TRUE(text.mid(at).section("\r\n", 2, 2).trimmed().startsWith("FROMB")) << text.toStdString();
    EXPECT_TRUE(text.mid(at).section("\r\n", 3, 3).trimmed().startsWith("TOB")) << text.toStdString();
    EXPECT_FALSE(text.contains("UNOBSERVABLE")) << text.toStdString();
}

// Without the flows of line A the split between the lines is not determined.
TEST_P(BatchWarnings, UnobservableVariablesAreListed)
{
    edit({{"\"M\",59.4,1.5,\"M:59.4:1.5[T/H]\"", "\"N\",59.4,0,\"N:59.4[T/H]\""},
          {"\"M\",60.7,1.5,\"M:60.7:1.5[T/H]\"", "\"N\",60.7,0,\"N:60.7[T/H]\""}});
    ASSERT_EQ(run().calculated, 1) << runLog().toStdString();
    const QString text = warnings();
    const qsizetype at = text.indexOf("UNOBSERVABLE VARIABLES\r\n\r\n");
    ASSERT_GE(at, 0) << text.toStdString();
    // The classification's table: heading, dashes, then the rows.
    const QStringList block = text.mid(at).split("\r\n");
    EXPECT_TRUE(block.value(2).startsWith(" Unobservable variable")) << text.toStdString();
    const QStringList rows = block.mid(4, 4);
    for (const char* stream : {"FROMA", "FROMB", "TOA", "TOB"})
        EXPECT_EQ(rows.filter(QRegularExpression(QString("^  MF +") + stream + " ")).size(), 1)
            << stream << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("NEGATIVE FLOWS")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Examples, BatchWarnings, ::testing::Values("MASSBAL"));

}  // namespace
