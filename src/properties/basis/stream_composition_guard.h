#pragma once
// Puts back what a property call rewrites of the task's component list for
// the moment of a call on one stream: the row of the stream's composition
// stream in ConcType, ConcMeasured and ConcCalculated, and the lists the
// calls complete on the way (Count, DatabaseId, MolarMass, CompositionCount).
//
// The whole list would do as well, but a copy of it is duplicated in full at
// the first write into a table it shares, so that every call would cost in
// proportion to the number of streams; this guard costs in proportion to the
// number of components. Writes back only what changed.

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

class StreamCompositionGuard {
public:
    explicit StreamCompositionGuard(int stream);
    ~StreamCompositionGuard() { restore(); }
    // Puts the values back now; the guard puts them back again when it ends.
    void restore();
    StreamCompositionGuard(const StreamCompositionGuard&) = delete;
    StreamCompositionGuard& operator=(const StreamCompositionGuard&) = delete;

private:
    int master_;
    int count_;
    QList<int> databaseId_;
    QList<double> molarMass_;
    QList<int> compositionCount_;
    QList<QString> type_;
    QList<double> measured_;
    QList<double> calculated_;
};

}  // namespace voran
