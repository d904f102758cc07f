#pragma once
// One history of task PLANT for tests that must give the same answers on
// every storage form: the task's own SQLite file, or a shared history on a
// PostgreSQL server that the test process starts itself on loopback (its
// tables made afresh for every test). Rows are stored through the program's
// period writer.

#include "core/db/sql_statement.h"
#include "history/history_rows.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

namespace voran::test {

enum class HistBackend { OwnFile, SharedServer };

std::string HistBackendName(const ::testing::TestParamInfo<HistBackend>& info);

class HistoryBackendTest : public ::testing::TestWithParam<HistBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool shared() const { return GetParam() == HistBackend::SharedServer; }
    // Makes `task` the current task (its history opened, in a shared
    // history registered).
    void useTask(const QString& task);
    // Stores rows for the period that starts at `start` with length `minutes`;
    // the task's balancing period becomes `minutes`.
    void store(double start, int minutes, const HistRows& rows);
    // Runs a statement of the test itself on the open history.
    void run(const QString& sql);
    // A trigger that makes every change of HIST (`table`) fail whose new value
    // of `column` meets `condition` (an SQL comparison such as "<0").
    void failChanges(const QString& table, const QString& column, const QString& condition);
    void clearFailures(const QString& table);
    // The rows of a selection on the history, cells "|"-separated; numbers
    // written shortest, dates "yyyy-mm-dd hh:nn:ss", Null "NULL".
    QStringList rowsOf(const SqlStatement& statement);
    // Every row of the task's variables "QTP|QID|QNM|CID|CNM", with the counts
    // of its value, comment and information rows "|n2|n3|n4", ordered.
    QStringList variables();

    QString folder_;
};

// One value row.
HistValueRow Row(const QString& kind, int item, int subItem, const QString& name, const QString& tag, QVariant measured,
                 QVariant reconciled = QVariant());

}  // namespace voran::test
