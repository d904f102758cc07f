/*
 * Puts the global task, solver, configuration and language state back to defaults before each
 * test, then lets tests fill it by hand. The helpers write straight into gTask and grow its arrays
 * as items are added, so their order matters: streams and components come before concentrations.
 * linesOf lets a listing function write a real file in folder_ and returns its content through
 * fileLines. A derived fixture that overrides SetUp calls this one first, since it resets the
 * language table.
 */
#pragma once
// A clean task, equation system and language table for the listing tests. The
// texts the listings use are replaced by short fixed texts, so that expected
// lines do not follow the wording of the shipped table.

#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "core/util/date_text.h"
#include "core/util/zero_tolerance.h"
#include "solver/equation_system.h"
#include "solver/listing/listing_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace voran::test {

// The column heading of values: each word ends over its column.
inline constexpr char kStatusHeading[] = "Status     Measured     Reconciled   Result error";

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gAppState = AppState {};
        gUser = UserSettings {};
        gTaskFile = TaskFileSpec {};
        gTaskFile.Name = QStringLiteral("PLANT");
        gRunFiles = RunFileNames {};
        gCfg = TypeCFG {};
        gTask = gTaskEmpty;
        gSolver = gSolverEmpty;
        // The tolerance is global, so it is set here and not inherited from an earlier test. The
        // 1e-15 of the number field test lies below it.
        SetZeroTolerance(1e-14);
        ResetLanguageTexts();
        // The returned text is dropped; the call counts only for its effect on the table just
        // reset, ahead of any setTexts.
        GetText(1);
        recorder().clear();
        folder_ = freshFolder(QStringLiteral("LISTING"));
        setUnitFactorsToOne();
    }
    void TearDown() override
    {
        ResetLanguageTexts();
        gTask = gTaskEmpty;
        gSolver = gSolverEmpty;
    }

    static void setTexts(std::initializer_list<std::pair<int, const char*>> texts)
    {
        for (const auto& [n, text] : texts) {
            // The table must reach index n before set writes there. Texts not in the list stay as
            // they are.
            gTexts.grow(n);
            gTexts.set(0, n, QString::fromUtf8(text));
        }
    }
    static void setUnitFactorsToOne()
    {
        // With factors of 1 and offsets of 0 a stored value equals the printed one, so tests can
        // write expected numbers directly.
        gFactorMassFlow = gFactorMass = gFactorHeatFlow = gFactorConcentration = 1;
        gFactorTempScale = gFactorPressure = gFactorWetness = gFactorLength = 1;
        gFactorTempOffset = gFactorPressureOffset = 0;
        gFactorDensity = gFactorViscosity = gFactorTime = gFactorEnergy = 1;
    }

    QString path(const QString& name) const { return folder_ + name; }

    // A task in kg/s with nodes and streams added by the helpers below.
    static void useMassUnits()
    {
        // Only unit names are set; the cached factors are not recomputed and stay as the test left
        // them.
        gTask.Units.FlowRate = QStringLiteral("KG/S");
        gTask.Units.Energy = QStringLiteral("KJ");
        gTask.Units.Concentration = QStringLiteral("%");
        gTask.Units.Temperature = QStringLiteral("C");
        gTask.Units.Pressure = QStringLiteral("BAR");
        gTask.Units.Length = QStringLiteral("M");
        gTask.Units.Density = QStringLiteral("KG/M3");
        gTask.Units.Viscosity = QStringLiteral("PAS");
        gTask.Units.Mass = QStringLiteral("KG");
        gTask.BalanceBasis = 0;
        gTask.PeriodFactor = 1;
    }
    static int addNode(const QString& id)
    {
        // Count goes up before the resize, which takes no size of its own. The first node gets
        // index 1, so 0 is free to mean no node in addStream.
        ++gTask.Nodes.Count;
        ResizeModelArrays();
        const int n = gTask.Nodes.Count;
        gTask.Nodes.Id[n] = id;
        return n;
    }
    static int addStream(const QString& name, const QString& type, double measured, double reconciled, double error,
                         int from = 0, int to = 0)
    {
        ++gTask.Streams.Count;
        ResizeModelArrays();
        const int s = gTask.Streams.Count;
        VariableList& v = gTask.Streams;
        v.Name[s] = name;
        v.Type[s] = type;
        v.MeasuredValue[s] = measured;
        v.CalculatedValue[s] = reconciled;
        v.CalculatedError[s] = error;
        gTask.FromNode[s] = from;
        gTask.ToNode[s] = to;
        // A stream that is its own master has its own composition, the one setConcentration stores
        // under s.
        gTask.Master[s] = s;
        return s;
    }
    static int addVariable(VariableList& list, const QString& name, const QString& type, double measured,
                           double reconciled, double error)
    {
        // The list must be one of gTask's, because ResizeModelArrays works on the model and would
        // not grow a separate list.
        ++list.Count;
        ResizeModelArrays();
        const int i = list.Count;
        list.Name[i] = name;
        list.Type[i] = type;
        list.MeasuredValue[i] = measured;
        list.CalculatedValue[i] = reconciled;
        list.CalculatedError[i] = error;
        return i;
    }
    static void setComponents(const QStringList& names)
    {
        gTask.Components.Count = int(names.size());
        ResizeModelArrays();
        // Shifts from the list's base 0 to the model's base 1: names.at(0) becomes component 1.
        for (int c = 1; c <= names.size(); ++c)
            gTask.Components.Name[c] = names.at(c - 1);
    }
    static void setConcentration(int s, int c, const QString& type, double measured, double reconciled, double error)
    {
        // Nothing is resized here, so stream s and component c must already exist.
        ComponentList& k = gTask.Components;
        k.ConcType(s, c) = type;
        k.ConcMeasured(s, c) = measured;
        k.ConcCalculated(s, c) = reconciled;
        k.ConcCalculatedError(s, c) = error;
    }

    // The lines of a listing written by fn into a fresh file.
    template <typename Fn>
    QStringList linesOf(Fn fn)
    {
        const QString p = path(QStringLiteral("OUT.TXT"));
        {
            // The inner block ends the life of the file object before the same path is read back.
            ListingFile file = ListingFile::create(p);
            // A fatal ASSERT needs a void function and this one returns lines, so fn still runs
            // after a failed open.
            EXPECT_TRUE(file.isOpen());
            fn(file);
            EXPECT_TRUE(file.close());
        }
        return fileLines(p);
    }
    static QStringList fileLines(const QString& p)
    {
        const QByteArray bytes = readFile(p);
        QString text = QString::fromUtf8(bytes);
        // The counts agree only if each LF follows a CR: "a\r\nb\n" gives 2 against 1.
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n"))) << "every line ends with CR LF";
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting "a\r\nb\r\n" leaves an empty piece after b, which is no line. Only one is
        // removed, so a blank last line of the listing survives, and an empty file gives no lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // path() adds no separator, so this must already end with one.
    QString folder_;
};

}  // namespace voran::test

