#pragma once
// The results of the last run, read from the task and the equation system,
// and their comparison between two runs: the same counts and statuses, the
// values, errors and quality measures within a relative tolerance.

#include "core/task/task_model.h"
#include "solver/equation_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace voran::test {

struct RunResults {
    std::vector<int> counts;            // the system's counts and the iterations
    std::vector<std::string> statuses;  // one per variable, named
    std::vector<double> values;         // calculated value and error per variable, then the quality measures
};

inline RunResults CollectRunResults()
{
    RunResults r;
    // The values are gTask's; the statuses those of the solved task, since the
    // run puts the input types back into gTask.
    const TaskModel& t = gTask;
    const TaskModel& solved = gTaskSolved;
    const EquationSystem& s = gSolver;
    r.counts = {s.EquationCount,    s.MeasuredCount, s.UnmeasuredCount, s.ReducedEquationCount, s.Redundancy,
                s.ObservableCount, s.NonRedundantCount, s.Iteration, s.SolvedFlag};
    auto list = [&](const char* kind, const VariableList& l, const VariableList& statuses) {
        for (int i = 1; i <= l.Count && i < l.Type.size(); ++i) {
            const QString& status = i < statuses.Type.size() ? statuses.Type[i] : l.Type[i];
            r.statuses.push_back(std::string(kind) + std::to_string(i) + " " + status.toStdString());
            r.values.push_back(l.CalculatedValue[i]);
            r.values.push_back(l.CalculatedError[i]);
        }
    };
    list("S", t.Streams, solved.Streams);
    list("T", t.Temperatures, solved.Temperatures);
    list("P", t.Pressures, solved.Pressures);
    list("X", t.Wetnesses, solved.Wetnesses);
    list("V", t.Auxiliaries, solved.Auxiliaries);
    const ComponentList& c = t.Components;
    const ComponentList& solvedC = solved.Components;
    for (int i = 1; i <= t.Streams.Count; ++i)
        for (int j = 1; j <= c.Count; ++j)
            if (c.ConcType.Contains(i, j)) {
                const QString& status = solvedC.ConcType.Contains(i, j) ? solvedC.ConcType(i, j) : c.ConcType(i, j);
                r.statuses.push_back("C" + std::to_string(i) + "." + std::to_string(j) + " " + status.toStdString());
                r.values.push_back(c.ConcCalculated.At(i, j));
                r.values.push_back(c.ConcCalculatedError.At(i, j));
            }
    for (double q : {s.QualityMeasured, s.QualityUnmeasured, s.QualityEquations, s.SumSquares, s.QminCritical})
        r.values.push_back(q);
    return r;
}

// Values agree when |a - b| <= tolerance * max(|a|, |b|, 1e-3): relative,
// with values below 1e-3 held to an absolute 1e-3 * tolerance.
inline void ExpectSameResults(const RunResults& a, const RunResults& b, double tolerance)
{
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.statuses, b.statuses);
    ASSERT_EQ(a.values.size(), b.values.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const double scale = std::max({std::fabs(a.values[i]), std::fabs(b.values[i]), 1e-3});
        if (std::fabs(a.values[i] - b.values[i]) > tolerance * scale && ++differing <= 5)
            ADD_FAILURE() << "value " << i << ": " << a.values[i] << " against " << b.values[i];
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace voran::test
