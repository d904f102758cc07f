#pragma once
// Where-used questions about single items: auxiliary variables inside
// component, reaction and heat-function data, the users of a user function,
// the uses of a stream as its editor lists them, and a users table of a list.

#include "equations/checks/where_used.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// False unless kind is V: component `item` has "[V<" v ">]" in its
// composition amounts or heating value; reaction `item` has v as heat or
// coefficient variable; heat function `item` has v among its coefficient
// variables 1 to 4.
bool IsAuxUsedByComponent(int item, Kind kind, int v);
bool IsAuxUsedByReaction(int item, Kind kind, int v);
bool IsAuxUsedByHeatFunction(int item, Kind kind, int v);

// True when auxiliary variable v has a pre-processing function of kind 3.
bool IsUdfDefinedAuxiliary(int v);

// True when nothing uses user function `function` (or it is 0). Otherwise
// the first use in the order density, viscosity and flow functions of the
// streams, concentration functions, then the pre-processing functions of
// temperatures, pressures, wetnesses, roughnesses and auxiliary variables:
// item, component, the use text and the kind code of the user.
bool IsFunctionUnused(int function, int& item, int& component, QString& use, QString& kind);

// The uses of a stream as the stream editor shows them.
ItemUsers GetStreamUsersText(int stream);

// Five columns per row: item name, item description, use, user name, user
// description. Row 0 is empty and an empty row separates the items; an
// item without users has one row with language text 1875 as its use. Items
// (name, description) not found in the kind's list are left out.
QList<QStringList> GetUsersTable(Kind kind, const QList<QStringList>& items);

}  // namespace voran
