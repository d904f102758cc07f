#pragma once
// Information records of the history (HIST4): per variable and balancing
// period one record of a type number, nine numbers and five texts whose
// meaning the caller gives. The production view keeps a node's record under
// the node's imbalance variable (QTP "IMB", CID 0).
//
// A record is 15 texts: 0 the type, 1..9 the numbers ("." or "," as decimal
// separator), 10..14 the texts; an empty element is no value, and a text
// "NULL" (any letter case) is stored as no value too.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

inline constexpr int kHistInfoSize = 15;
// A record of kHistInfoSize empty elements.
QStringList EmptyHistInfo();

// Writes the record of a variable (made when missing) for the period that
// starts at `dtm`, replacing the one stored for that period. Nothing unless
// the node numbered `item` has a stream that is not an energy stream. False
// when it was not written; the run log then says which record.
bool SaveHistInfo2(double dtm, Kind kind, int item, const QString& itemName, int subItem,
                   const QString& subItemName, const QStringList& record);
// Fills the record from the variable's latest record at or before `dtm` of
// the task's period length; false (record untouched) when there is none.
bool LoadHistInfo2(double dtm, Kind kind, int item, int subItem, QStringList& record);

// The two above for the imbalance variable of a node and the period that ends
// at balanceEnd. The history must exist; it is closed afterwards. Node 0
// (the environment) has no record. A record that cannot be saved beeps.
bool SaveImbalanceInfo(const QString& balanceEnd, int node, const QStringList& record);
bool LoadImbalanceInfo(const QString& balanceEnd, int node, QStringList& record);

}  // namespace voran
