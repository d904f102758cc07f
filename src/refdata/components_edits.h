#pragma once
// Changing the components database (DATA/VFCH.DB) from its editors: opening it
// for editing, saving one row by the insert-else-update rule, the emptiness
// tests, and deleting elements, mixtures and compounds. An element that a
// composition names, or a component that a mixture lists as a member, is not
// deleted: the refusal names its users, so that no molar mass or heat is
// later formed from a partial composition.

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace voran {

// The caption of a components editor: the kind of its rows (language text
// `kindText`) and the file.
QString ComponentsEditorCaption(int kindText);

// The components database as the editors see it: the property code's cached
// connection is closed (it reads the edited data afresh), the file is checked
// (a damaged one is written anew, one message with `caption` saying so; one
// whose rows the users deleted stays), its tables are checked (CheckComponentsDatabase) and
// it is opened into `db`. False, with `db` closed, when the file failed a
// check that could not be mended.
bool OpenComponentsForEditing(Db& db, const QString& caption);

// What saving one row came to: a statement changed a row, neither did, or
// the file could not be written at all.
enum class RowSave { Saved = 0, NotSaved = 1, Failed = 2 };

// Runs `first` and, when it changed no row (a statement refused by a unique
// key changes none), `second`. A new record passes its INSERT first, a
// changed one its UPDATE first.
RowSave SaveOneRow(const Db& db, const SqlStatement& first, const SqlStatement& second);

// True when CHEMELEM or CHEMCOMP holds no row of a kind at or above 0 (also
// when it cannot be read). With `showMessage` it beeps and says
// "Define some elements first!" for CHEMELEM, or text 2016 when the read
// failed.
bool IsComponentTableEmpty(const Db& db, const QString& table, bool showMessage);
// The same for a detail table, of one component when `component` is 0 or
// more; "No formation heat defined!" for FHEAT.
bool IsComponentDataMissing(const Db& db, const QString& table, int component, bool showMessage);

// The compounds whose composition names the element, and the mixtures that
// list the component.
QStringList ElementUsers(const Db& db, int element);
QStringList ComponentUsers(const Db& db, int component);

enum class RowDelete { Deleted, Refused, Failed };

// Runs the deleting statements in one transaction: all of them or none (a
// failure shows text 891).
RowDelete DeleteInOneTransaction(const Db& db, const QList<SqlStatement>& statements);

// Deletes the element of COUNT `element`, named `name` in the messages;
// refused with its users named when a composition names it.
RowDelete DeleteElement(const Db& db, int element, const QString& name);
// Deletes a mixture's members and then its own row, in one transaction;
// refused with its users named when another mixture lists it.
RowDelete DeleteMixture(const Db& db, int mixture, const QString& name);
// Deletes a pure component's rows of every page (PETRO to ELEM) and its own
// row, in one transaction; refused when a mixture lists it.
RowDelete DeleteCompound(const Db& db, int component, const QString& name);

}  // namespace voran
