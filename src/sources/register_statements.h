#pragma once
// The statements on the register CONF/DSOURCES.DB. Every value is a bound
// parameter ("?" where the stored form had a quoted value or a number), so an
// apostrophe or SQL text inside an ID, a path or a password is stored as it
// is and touches no other row. The texts keep their stored shape (column
// lists, blanks) and never hold a value, so they may be logged.
//
// The entry statements read entry i of gSources or gTargets; a password is
// bound enciphered (CryptText), never in clear.

#include "core/db/db.h"

#include <QString>

namespace voran {

// "ID,CNN,...,STAMP": the 27 columns of SOURCES.
QString SqlSourceColumns();
// "ID,VTAB,...,CSV ": the 23 columns of TARGETS, with a trailing blank.
QString SqlTargetColumns();

// The sources of a kind code (every source for 0) in ID order, with the
// given column list or every column. A list that is not made of plain column
// names refuses the statement.
SqlStatement SqlSelectSources(int kind, const QString& columns);
// The targets in ID order with the given column list; without one, every
// target joined to its source (a target without a source is left out).
SqlStatement SqlSelectTargets(const QString& columns);

// Stores source entry i over the row stored under oldId (the entry's own ID
// when oldId is blank), or inserts it.
SqlStatement SqlUpdateSource(int i, const QString& oldId);
SqlStatement SqlInsertSource(int i);
// Stores target entry i over the row stored under oldId (the entry's own ID
// when blank), or inserts it.
SqlStatement SqlUpdateTarget(int i, const QString& oldId);
SqlStatement SqlInsertTarget(int i);

SqlStatement SqlDeleteSource(const QString& id);
SqlStatement SqlDeleteTarget(const QString& id);
SqlStatement SqlRenameTarget(const QString& oldId, const QString& newId);

// The stored form of a password (hexadecimal cipher text under the key
// setting) and back. A stored text that is not the cipher of any password
// under the current key reads as an empty password.
QString EncipherSourcePassword(const QString& password);
QString DecipherSourcePassword(const QString& stored);

}  // namespace voran
