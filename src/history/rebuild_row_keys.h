#pragma once
// The keys of the rows a rebuild of a damaged history takes over: a row is
// kept whole when its key is sound, and dropped when a damage reached it (a
// period start that is no date, or off the whole minute, or out of step with
// the other periods of its length; a period length that is no length).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

class RebuildRowKeys {
public:
    // Learns the step of the periods of each length from the rows of a
    // period table (HIST2 to HIST4) read with `columns`.
    void learn(const QStringList& columns, const QList<QVariantList>& periodRows);
    // True when the key of a row read with `columns` is sound (a row of a
    // period table, else of the changes of HIST5); else `why` says what is
    // damaged.
    bool sound(bool periodRow, const QStringList& columns, const QVariantList& row, QString& why) const;

private:
    // By period length: the minute of the day (modulo the length) at which
    // most of its periods start.
    QHash<int, int> phases_;
};

}  // namespace voran
