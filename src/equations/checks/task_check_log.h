#pragma once
// The run-log lines of one task check and its verdict.

#include "core/messages/messages.h"

#include <QString>

namespace voran {

class TaskCheckLog {
public:
    TaskCheckLog(const QString& path, const QString& prefix) : path_(path), prefix_(prefix) {}

    // A failing finding; the prefixed forms begin with the caller's prefix.
    void fail(const QString& line)
    {
        AppendToLog(path_, line);
        ok_ = false;
    }
    void failPrefixed(const QString& line) { fail(prefix_ + line); }
    void warnPrefixed(const QString& line) { AppendToLog(path_, prefix_ + line); }
    void markFailed() { ok_ = false; }

    bool ok() const { return ok_; }
    const QString& path() const { return path_; }
    const QString& prefix() const { return prefix_; }

private:
    QString path_;
    QString prefix_;
    bool ok_ = true;
};

// The checks of the task's structure and values (balancing period, empty
// task, nodes, exchangers, environment, heat-node data, composition chains,
// concentrations, T, P, X, EPS and V values), in this order.
void CheckTaskStructure(TaskCheckLog& log);
void CheckTaskValues(TaskCheckLog& log);
// Values no unit of the task can hold (|x| above 1E+30) and measured values
// without a tolerance, each naming its variable.
void CheckMeasurementSizes(TaskCheckLog& log);

}  // namespace voran
