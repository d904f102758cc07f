/*
 * Decides from texts alone what a command does with an edit row. An unchanged row ends the
 * decision first, then an unchanged key means a change to the selected record, and only a
 * different key is looked up among the table's keys. The command matters only for a new key: New
 * saves it at once, Save asks first.
 */
#include "refdata/editing/record_state.h"

namespace voran {

namespace {

enum class KeyState { Blank, New, Selected, Taken };

KeyState keyState(const QString& key, const RecordTexts& texts)
{
    if (texts.listEmpty) {
        if (texts.emptyListTakesAnyKey)
            return KeyState::New;
        return key.trimmed().isEmpty() ? KeyState::Blank : KeyState::New;
    }
    // The search ignores case but the selected key must match exactly, so with ABC selected the
    // key abc counts as taken.
    if (!texts.tableKeys.contains(key, Qt::CaseInsensitive))
        return KeyState::New;
    if (texts.selectedKey == key)
        return KeyState::Selected;
    return KeyState::Taken;
}

}  // namespace

bool IsRecordSame(const EditRowFields& row, const QStringList& newValues, const QStringList& oldValues)
{
    if (oldValues.isEmpty())
        return false;
    for (int i = row.first; i <= row.last; ++i)
        if (newValues.value(i).compare(oldValues.value(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

RecordDecision DecideRecordSave(EditCommand command, const EditRowFields& row, const RecordTexts& texts)
{
    if (IsRecordSame(row, texts.newValues, texts.oldValues))
        return RecordDecision::Nothing;
    const QString key = texts.newValues.value(row.key);
    if (!texts.oldValues.isEmpty() && key == texts.oldValues.value(row.key))
        return RecordDecision::SaveChanged;
    switch (keyState(key, texts)) {
    case KeyState::Blank:
        return RecordDecision::Nothing;
    case KeyState::Taken:
        return RecordDecision::KeyTaken;
    case KeyState::Selected:
        return RecordDecision::SaveChanged;
    case KeyState::New:
        break;
    }
    return command == EditCommand::New ? RecordDecision::SaveNew : RecordDecision::AskCreateNew;
}

int PositionAfterDelete(int deleted, int remaining)
{
    // qBound needs a lower limit no greater than the upper, so the empty list is handled first.
    // Deleting item 5 of 5 gives 4, deleting item 2 of 5 gives 2.
    if (remaining <= 0)
        return -1;
    return qBound(1, deleted, remaining);
}

}  // namespace voran
