#pragma once
// What the variable groups editor frmGrp does, without its widgets: the tabs
// of member kinds with their candidate tables, the chosen group and its
// members, adding, removing and moving members, creating, renaming and
// deleting groups, and closing with or without the changes. Every change goes
// into gTask.Groups at once; a copy of the task taken on load brings it back
// on Cancel.

#include "core/task/task.h"
#include "history/group_pick_lists.h"
#include "history/trend_request.h"

#include <QString>
#include <QStringList>

namespace voran {

class GroupEditing {
public:
    // Takes the copy of the task and builds the tabs; selects the first tab
    // whose kind has candidates.
    void Load();
    // The group list filled, the first group and its first member chosen
    // when the task has groups.
    void FirstActivation();

    // Tabs: the kinds in tab order.
    const QList<Kind>& tabKinds() const { return tabKinds_; }
    int currentTab() const { return tab_; }
    Kind kind() const { return kind_; }
    void SelectTab(int tab);

    // The candidates of the upper grid and of the lower grid.
    const GroupPickList& upper() const { return upper_; }
    const GroupPickList& lower() const { return lower_; }
    int upperRow() const { return upperRow_; }
    int lowerRow() const { return lowerRow_; }
    void SelectUpperRow(int row);
    void SelectLowerRow(int row);
    // The caption of the lower grid for the current upper item.
    QString lowerCaption() const;

    // What shows: the lower grid (with its caption), the add buttons.
    bool lowerVisible() const { return lowerApplies_ && lowerShown_; }
    bool addVisible() const { return kind_ != Kind::RE && kind_ != Kind::IMB; }
    bool addLowerVisible() const { return lowerVisible() && lowerAddable_; }
    // Enabled buttons.
    bool renameEnabled() const { return !memberLines_.isEmpty(); }
    bool trendsEnabled() const { return !memberLines_.isEmpty(); }
    bool deleteEnabled() const { return groupEntries_.size() > 1; }

    // The group combo: the no-group entry, then the names in order.
    const QStringList& groupEntries() const { return groupEntries_; }
    int groupEntry() const { return groupEntry_; }
    // The chosen group's number; 0 for the no-group entry.
    int group() const { return group_; }
    void ChooseGroupEntry(int entry);

    // The member list of the chosen group and its selected line (-1 none).
    const QStringList& memberLines() const { return memberLines_; }
    int member() const { return member_; }
    void SelectMember(int line) { member_ = line >= 0 && line < memberLines_.size() ? line : -1; }

    // The current upper row into the group (a double-click beeps on the RE
    // and IMB tabs); the current lower row into the group. Without a chosen
    // group a new group is named first; nothing when that is cancelled.
    void Add();
    void AddFromGrid();
    void AddLower();
    void RemoveMember();
    void MoveUp();
    void MoveDown();
    // A new group (no group chosen) or a new name for the chosen one.
    void SaveOrRename();
    // Deletes the chosen group after asking; a beep without a group.
    void DeleteChosenGroup();
    // The trend of the chosen group, in the trend records handed (those of
    // the trend window).
    void ShowTrends(TrendRecords& trend);

    // OK: the changes stay.
    void Accept();
    // Cancel or the close box; false when the user keeps the editor open.
    bool Cancel(const QString& caption);

private:
    void FillUpper();
    void RefillLower();
    void RefreshGroups(int group);
    void RefreshMembers(int selectRow);
    bool EnsureGroup();
    void AddRow(Kind kind, int index, const QString& second);
    void AfterGroupDeleted(int entry);

    TaskModel saved_;
    bool savedModified_ = false;
    QList<Kind> tabKinds_;
    int tab_ = -1;
    Kind kind_ = Kind::None;
    GroupPickList upper_;
    GroupPickList lower_;
    int upperRow_ = -1;
    int lowerRow_ = -1;
    int upperIndex_ = 0;
    int refilledIndex_ = 0;
    int lowerIndex_ = 0;
    bool lowerApplies_ = false;
    bool lowerShown_ = false;
    bool lowerAddable_ = false;
    QStringList groupEntries_;
    int groupEntry_ = 0;
    int group_ = 0;
    QStringList memberLines_;
    int member_ = -1;
    int listTag_ = 0;  // the group whose members the list shows
};

}  // namespace voran
