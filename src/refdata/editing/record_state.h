#pragma once
// The record state of a reference editor's edit row, which decides what New
// and Save do: nothing (no change), save as a new record, save as a changed
// one, ask first whether to create a new record, or refuse a key that
// belongs to another record. Plain texts in, a decision out: the editors
// show the messages and run the statements.

#include <QString>
#include <QStringList>

namespace voran {

// The contiguous field numbers of one edit row and its key field.
struct EditRowFields {
    int first = 0;
    int last = -1;
    int key = 0;
};

enum class EditCommand { New, Save };

enum class RecordDecision { Nothing, SaveNew, SaveChanged, AskCreateNew, KeyTaken };

struct RecordTexts {
    QStringList newValues;  // every field of the form, normalised
    QStringList oldValues;  // the selected record in the same layout; empty when none
    QStringList tableKeys;  // the key column of the row's table
    QString selectedKey;    // the selected item's key text
    bool listEmpty = true;
    // The elements editor takes any key as new while its list is empty.
    bool emptyListTakesAnyKey = false;
};

// True when the row's new values equal the old ones without regard to case.
bool IsRecordSame(const EditRowFields& row, const QStringList& newValues, const QStringList& oldValues);

// What New or Save does with the row (the field checks have passed).
RecordDecision DecideRecordSave(EditCommand command, const EditRowFields& row, const RecordTexts& texts);

// The position (from 1) to select after the item at `deleted` was deleted and
// `remaining` items are left: the item now at that position, the last one
// when the deleted item was the last, -1 when the list is empty.
int PositionAfterDelete(int deleted, int remaining);

}  // namespace voran
