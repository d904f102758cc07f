#pragma once
// The logic of the groups dialog of a simulation case (frmSimul): while it
// lives, the task's group list holds exactly the two groups INPUT (1) and
// OUTPUT (2) filled from the case's definition; the user adds task
// quantities kind by kind, removes and reorders them, and storing writes the
// groups as reference lists in name form into the case's definition file.
// The task's own groups (the whole starting task) come back when the object
// goes, on every way out.
//
// Reaction members are held as (node index, reaction index) and stored by
// their names ("NR<node:reaction>"), so a stored case reads back to the same
// rows.

#include "core/task/task.h"
#include "solver/solver.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

class SimulationGroups {
public:
    enum Group { Input = 1, Output = 2 };

    // caseText: a case number, or "<" a number ">" for a new case; the task
    // of `records` is put back as it was when the groups go.
    SimulationGroups(const TaskRecords& records, const QString& caseText);

    int caseNumber() const { return caseNumber_; }
    bool isNew() const { return isNew_; }

    // The kinds of the tabs in order (S, T, P, X, EPS, V, RE, HTC, Q, QMIN as
    // the task offers them; QMIN always).
    const QList<Kind>& tabs() const { return tabs_; }

    // A pick list: name, description, measurement type, unit; and the item
    // behind each row (for RE the reaction node).
    struct PickRows {
        StringTable table;
        QList<int> items;
    };
    PickRows pickList(Kind kind) const;
    // Whether the tab offers the second grid, and its rows for an item: the
    // components of a stream (tab S) or the reactions of a node (tab RE;
    // items are reaction indexes).
    bool offersSecondList(Kind kind) const;
    PickRows secondList(Kind kind, int item) const;
    // Whether a sub-item of this item may be added (a stream that gives its
    // own composition and is not an energy stream; every reaction node).
    bool canAddSecond(Kind kind, int item) const;

    // Adds a member, its kind's code written into the member row; the row
    // (1-based) added, or the row of an equal member already there; 0 when
    // the group is full.
    int add(int group, Kind kind, int index, int second = 0);
    void remove(int group, int row);
    // Moves a member up or down; the first one moved up goes to the end, the
    // last one moved down to the top. The member's new row.
    int move(int group, int row, bool up);
    int count(int group) const;
    // The member list lines: the kind text from position 1, the name from 6.
    QStringList memberLines(int group) const;
    // The group as a reference list in name form.
    QString referenceList(int group) const;

    // The groups differ from what was read.
    bool changed() const;
    // Writes INPUT and OUTPUT; false (nothing written) when a group is empty
    // or the case number is not 1..9.
    bool store() const;

private:
    void prepare(const QString& caseText);
    void readList(int group, const QString& list);
    // add() with the code as the member row holds it: a stored case's
    // reference keeps its own code, also one that names no kind.
    int addMember(int group, const QString& memberCode, int index, int second);

    ToolRunGuard guard_;
    // The task whose group list the object works on.
    TaskModel& task_;
    TaskModel reference_;
    int caseNumber_ = 0;
    bool isNew_ = false;
    QList<Kind> tabs_;
};

}  // namespace voran
