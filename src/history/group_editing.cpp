#include "history/group_editing.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/group_lists.h"
#include "history/group_rows.h"
#include "history/hist_setup_request.h"
#include "history/trend_starts.h"

#include <algorithm>

namespace voran {

namespace {

bool HasReactorWithReactions()
{
    const ReactorList& r = gTask.Reactors;
    for (int k = 1; k <= r.Count; ++k)
        if (ValueAt(r.InvariantBalance, k) == 0)
            return true;
    return false;
}

bool HasMassStream()
{
    for (int s = 1; s <= gTask.Streams.Count; ++s)
        if (ValueAt(gTask.Energy, s) != 1)
            return true;
    return false;
}

Kind FirstKind()
{
    const QString variable = GetFirstVariableKindCode();
    if (!variable.isEmpty())
        return ParseKind(variable);
    if (gTask.Reactors.Count > 0)
        return Kind::RE;
    if (gTask.Exchangers.Count > 0)
        return Kind::Q;
    if (gTask.Nodes.Count > 0)
        return Kind::IMB;
    return Kind::QMIN;
}

QList<Kind> TabKinds()
{
    QList<Kind> kinds {FirstKind()};
    const auto add = [&](Kind kind, bool wanted) {
        if (wanted && !kinds.contains(kind))
            kinds.append(kind);
    };
    const TaskModel& t = gTask;
    add(Kind::T, t.Temperatures.Count > 0);
    add(Kind::P, t.Pressures.Count > 0);
    add(Kind::X, t.Wetnesses.Count > 0);
    add(Kind::EPS, t.Roughnesses.Count > 0);
    add(Kind::V, t.Auxiliaries.Count > 0);
    add(Kind::RE, HasReactorWithReactions());
    add(Kind::HTC, t.Exchangers.Count > 0);
    add(Kind::Q, t.Exchangers.Count > 0);
    add(Kind::IMB, t.Nodes.Count > 0);
    add(Kind::QMIN, true);
    return kinds;
}

}  // namespace

void GroupEditing::Load()
{
    savedModified_ = gAppState.TaskModified;
    gEditAccepted = false;
    saved_ = gTask;
    tabKinds_ = TabKinds();
    int first = int(tabKinds_.size()) - 1;
    for (int i = 0; i < tabKinds_.size(); ++i) {
        if (GetVariablePickList(tabKinds_.at(i)).count() > 0) {
            first = i;
            break;
        }
    }
    SelectTab(first);
}

void GroupEditing::FirstActivation()
{
    RefreshGroups(0);
    ChooseGroupEntry(0);
    if (gTask.Groups.Count > 0) {
        ChooseGroupEntry(1);
        SelectMember(0);
    }
    SelectUpperRow(0);
    if (lower_.count() > 0)
        SelectLowerRow(0);
}

void GroupEditing::SelectTab(int tab)
{
    if (tab < 0 || tab >= tabKinds_.size())
        return;
    tab_ = tab;
    kind_ = tabKinds_.at(tab);
    FillUpper();
}

void GroupEditing::FillUpper()
{
    const TaskModel& t = gTask;
    upper_ = GetVariablePickList(kind_);
    if (kind_ == Kind::S)
        lowerApplies_ = t.Components.Count > 1 && HasMassStream();
    else if (kind_ == Kind::RE)
        lowerApplies_ = t.Reactions.Count > 0 && t.Reactors.Count > 0;
    else
        lowerApplies_ = kind_ == Kind::IMB;
    upperRow_ = upper_.count() > 0 ? 0 : -1;
    upperIndex_ = upper_.item(0);
    refilledIndex_ = -1;
    lower_ = GroupPickList {};
    lowerShown_ = lowerApplies_;
    lowerAddable_ = true;
    RefillLower();
}

void GroupEditing::RefillLower()
{
    lowerRow_ = -1;
    lowerIndex_ = 0;
    if (!lowerApplies_)
        return;
    const TaskModel& t = gTask;
    refilledIndex_ = upperIndex_;
    if (kind_ == Kind::S) {
        lowerShown_ = ValueAt(t.Energy, upperIndex_) != 1;
        lowerAddable_ = ValueAt(t.Master, upperIndex_) == upperIndex_;
        if (!lowerShown_)
            return;
        lower_ = GetStreamComponentList(upperIndex_);
    } else if (kind_ == Kind::RE) {
        lower_ = GetReactionList(upperIndex_);
    } else {
        lower_ = GetImbalancePickList(upperIndex_);
    }
    if (lower_.count() > 0) {
        lowerRow_ = 0;
        lowerIndex_ = kind_ == Kind::RE ? 1 : lower_.item(0);
    }
}

void GroupEditing::SelectUpperRow(int row)
{
    if (row < 0 || row >= upper_.count())
        return;
    upperRow_ = row;
    upperIndex_ = upper_.item(row);
    if (upperIndex_ != refilledIndex_)
        RefillLower();
}

void GroupEditing::SelectLowerRow(int row)
{
    if (row < 0 || row >= lower_.count())
        return;
    lowerRow_ = row;
    // A reaction is chosen by its place in the node's reactor.
    lowerIndex_ = kind_ == Kind::RE ? row + 1 : lower_.item(row);
}

QString GroupEditing::lowerCaption() const
{
    if (kind_ == Kind::S)
        return GetConcentrationHeader(upperIndex_, true);
    if (kind_ == Kind::RE)
        return GetNodeCaption(upperIndex_);
    if (kind_ == Kind::IMB)
        return GetNodeCaption2(upperIndex_);
    return QString();
}

void GroupEditing::RefreshGroups(int group)
{
    groupEntries_ = GroupListEntries();
    groupEntry_ = 0;
    if (group > 0)
        groupEntry_ = std::max<int>(0, groupEntries_.indexOf(ValueAt(gTask.Groups.Name, group), 1));
    group_ = group;
}

void GroupEditing::ChooseGroupEntry(int entry)
{
    if (entry < 0 || entry >= groupEntries_.size())
        return;
    groupEntry_ = entry;
    group_ = 0;
    if (entry > 0) {
        const QString name = groupEntries_.at(entry);
        for (int g = 1; g <= gTask.Groups.Count; ++g)
            if (ValueAt(gTask.Groups.Name, g) == name)
                group_ = g;
    }
    memberLines_.clear();
    member_ = -1;
    listTag_ = 0;
    if (group_ > 0)
        RefreshMembers(0);
}

void GroupEditing::RefreshMembers(int selectRow)
{
    MemoryListControl list;
    QString tag;
    FillGroupMemberList(list, group_, tag);
    memberLines_ = list.texts();
    listTag_ = tag.toInt();
    member_ = memberLines_.isEmpty() ? -1 : std::clamp(selectRow, 0, int(memberLines_.size()) - 1);
}

bool GroupEditing::EnsureGroup()
{
    if (group_ == 0)
        SaveOrRename();
    return group_ > 0;
}

void GroupEditing::AddRow(Kind kind, int index, const QString& second)
{
    if (!EnsureGroup())
        return;
    int row = 0;
    if (!FindGroupRow(group_, kind, QString::number(index), second, row))
        return;
    RefreshMembers(row - 1);
}

void GroupEditing::Add()
{
    if (upperRow_ < 0)
        return;
    AddRow(kind_, upperIndex_, QString());
}

void GroupEditing::AddFromGrid()
{
    if (!addVisible()) {
        Beep();
        return;
    }
    Add();
}

void GroupEditing::AddLower()
{
    if (lowerRow_ < 0 || !lowerVisible())
        return;
    if (kind_ == Kind::S) {
        AddRow(Kind::C, upperIndex_, QString::number(lowerIndex_));
    } else if (kind_ == Kind::RE) {
        int reactor = 0;
        FindReactionNodeWithReactions(upperIndex_, reactor);
        AddRow(kind_, upperIndex_, QString::number(gTask.Reactors.Reactions.At(reactor, lowerIndex_)));
    } else if (kind_ == Kind::IMB) {
        AddRow(kind_, upperIndex_, QString::number(lowerIndex_));
    }
}

void GroupEditing::AfterGroupDeleted(int entry)
{
    RefreshGroups(0);
    memberLines_.clear();
    member_ = -1;
    listTag_ = 0;
    ChooseGroupEntry(std::min(entry, int(groupEntries_.size()) - 1));
}

void GroupEditing::RemoveMember()
{
    if (group_ == 0 || member_ < 0)
        return;
    const int groups = gTask.Groups.Count;
    const int line = member_;
    DeleteGroupRow(group_, line + 1, true);
    if (gTask.Groups.Count < groups)
        AfterGroupDeleted(groupEntry_);
    else
        RefreshMembers(line);
}

void GroupEditing::MoveUp()
{
    const int rows = int(memberLines_.size());
    if (group_ == 0 || member_ < 0 || rows < 2)
        return;
    const int target = member_ == 0 ? rows - 1 : member_ - 1;
    MoveGroupRow(group_, member_ + 1, target + 1);
    RefreshMembers(target);
}

void GroupEditing::MoveDown()
{
    const int rows = int(memberLines_.size());
    if (group_ == 0 || member_ < 0 || rows < 2)
        return;
    const int target = member_ == rows - 1 ? 0 : member_ + 1;
    MoveGroupRow(group_, member_ + 1, target + 1);
    RefreshMembers(target);
}

void GroupEditing::SaveOrRename()
{
    if (group_ == 0) {
        if (!CheckNewItemName(NameList::G, -1, QString()) || gNameDialog.Name.trimmed().isEmpty())
            return;
        const int group = AddGroup();
        gTask.Groups.Name[group] = gNameDialog.Name;
        const int copyFrom = listTag_;
        RefreshGroups(group);
        if (copyFrom > 0)
            CopyGroupRows(copyFrom, group);
        RefreshMembers(0);
        return;
    }
    if (!RenameModelItem(NameList::G, group_) || gNameDialog.Name.trimmed().isEmpty())
        return;
    gTask.Groups.Name[group_] = gNameDialog.Name;
    const int member = member_;
    RefreshGroups(group_);
    member_ = member;
}

void GroupEditing::DeleteChosenGroup()
{
    if (groupEntries_.size() <= 1 || group_ == 0) {
        Beep();
        return;
    }
    const QString question = GetText(641) + QStringLiteral(" '") + ValueAt(gTask.Groups.Name, group_)
                             + QStringLiteral("'\n") + GetText(640);
    if (MsgBox(question, MsgButtons::OkCancel, MsgIcon::Question, TaskCaption()) != MsgAnswer::Ok)
        return;
    const int entry = groupEntry_;
    DeleteGroup(group_);
    AfterGroupDeleted(entry);
}

void GroupEditing::ShowTrends(TrendRecords& trend)
{
    if (group_ == 0)
        return;
    trend.Request.GroupIndex = group_;
    trend.Request.QuantityKind = 12;
    Trend_StartG(trend, group_);
}

void GroupEditing::Accept()
{
    // The edited groups are part of the task until it is saved: the task
    // counts as changed when they differ from what was loaded.
    gAppState.TaskModified = savedModified_ || !(gTask.Groups == saved_.Groups);
    gEditAccepted = true;
}

bool GroupEditing::Cancel(const QString& caption)
{
    QString label;
    if (IsBDTChanged(saved_, label)) {
        if (MsgBox(GetText(894) + QLatin1Char('\n') + GetText(938), MsgButtons::YesNo, MsgIcon::Question, caption)
            != MsgAnswer::Yes)
            return false;
    }
    gTask = saved_;
    gAppState.TaskModified = savedModified_;
    gCancelled = true;
    return true;
}

}  // namespace voran
