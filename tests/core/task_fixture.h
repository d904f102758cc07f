#pragma once
// A small task for the tests of the task record's services: nodes N1..N3,
// streams S1..S5, two components, T1/T2, P1, X1, EPS1, V1, one exchanger,
// one heat node, one reaction node, user equations and a group.

#include <QString>
#include <gtest/gtest.h>

namespace voran::test {

// Clears gTask and fills it with the task above. Streams:
//   S1  ENVIRON -> N1      S2  N1 -> N2        S3  N2 -> N3 (master S2)
//   S4  N3 -> ENVIRON      S5  N1 -> N3 (energy stream)
void MakeSmallTask();

// Member row `row` of group `group` of gTask as "kind,index,second".
QString GroupRowText(int group, int row);

// A test on the small task, with the message recorder cleared and the task
// unmodified.
class SmallTaskTest : public ::testing::Test {
protected:
    void SetUp() override;
    static QString Row(int group, int row) { return GroupRowText(group, row); }
};

}  // namespace voran::test
