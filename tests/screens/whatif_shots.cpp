// The what-if windows on the mass-balance example, written as pictures into
// the folder given: frmQiR1 with two influencing variables in the table (one
// with its MaxDif) beside the checked candidate list, frmQiR2 with one
// influenced variable, and the queries window frmQiR3 after a query on the
// base case of a plant database of its own (the feed typed 1.5 t/h higher).
// The variable table is the task's results table. Run under a display
// (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "scenarios/ui/whatif_queries_form.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/whatif/whatif_candidates.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_times.h"
#include "scenarios/whatif_plant_db.h"
#include "scenarios/whatif/whatif_variable_reader.h"
#include "screens/example_task.h"
#include "screens/shot_program.h"
#include "solver/results/results_table.h"
#include "taskfile/task_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

bool shoot(WhatIfTableForm& form, const QString& path)
{
    if (!form.load())
        return false;
    form.list()->setCurrentRow(1);
    form.show();
    QTest::qWait(1200);
    const bool saved = form.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    form.editing().accept();
    form.hide();
    return saved;
}

double at(int hour, int minute = 0)
{
    return DateSerial(2024, 5, 12) + TimeSerial(hour, minute, 0);
}

// The queries window after a query: the feed, two lines and the product read
// from the plant database PLANT at 07:00 to 08:00, the feed typed 3 higher.
bool shootQueries(const QString& path, const QString& home)
{
    const QList<std::pair<int, const char*>> tags = {{1, "FI101"}, {2, "FI102"}, {4, "FI103"}, {6, "FI104"}};
    for (const auto& [stream, tag] : tags)
        gSnapTask.Streams.Source[stream] = QStringLiteral("PLANT:%1[T/H]").arg(QLatin1String(tag));
    gSnapTask.BalancingPeriod = 60;
    gTask = gSnapTask;
    QString why;
    if (!WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QStringLiteral("PLANT"), QStringLiteral("0"))
        || !test::OpenWhatIfPlant(home + QStringLiteral("/plant.db"),
                                  {{"FI101", at(7), 99.0}, {"FI101", at(7, 30), 103.0}, {"FI102", at(7), 60.0},
                                   {"FI103", at(7, 15), 60.3}, {"FI104", at(7, 45), 100.6}},
                                  why)) {
        std::printf("no plant database: %s\n", qPrintable(why));
        return false;
    }
    SetWhatIfClock([] { return at(8, 10); });
    // The solver's limits as the example's configuration would give them.
    gSolverLimits.QXB = gSolverLimits.QEB = 1e-3;
    gSolverLimits.IterMax = 10;
    gSolverLimits.SQP = 1;
    {
        Db db;
        if (!OpenWhatIfDatabase(WhatIfDatabasePath(), db, false))
            return false;
        EmptyWhatIfTable(db, kWhatIfInputs);
        EmptyWhatIfTable(db, kWhatIfOutputs);
        InsertWhatIfRow(db, kWhatIfInputs, {"MF", "FEED", "Feed from storage", "101.2", "[T/H]", "5"});
        InsertWhatIfRow(db, kWhatIfInputs, {"MF", "TOA", "Splitter to line A", "59.4", "[T/H]", "3"});
        InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "TOB", "Splitter to line B", "40", "[T/H]", ""});
        InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "FROMB", "Line B to mixer", "40", "[T/H]", ""});
        InsertWhatIfRow(db, kWhatIfOutputs, {"MF", "PRODUCT", "Product to tank farm", "99.6", "[T/H]", ""});
        db.close();
    }
    frmQiR3 form;
    if (!form.load())
        return false;
    form.show();
    QTest::qWait(300);
    const double feed = form.inputsGrid()->model()->index(0, 3).data().toString().toDouble();
    form.newValueEdited(0, QString::number(feed + 1.5));
    form.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
    QTest::qWait(1200);
    const bool saved = form.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    form.reject();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "whatif_shots <examples folder> <output folder>", 2);
    if (!program.started())
        return 2;
    const QString examples = program.folder(0);
    const QString out = program.folder(1);
    if (!test::OpenExampleTask(examples, program.home() + u'/', QStringLiteral("MASSBAL")))
        return 1;
    gSnapTask = gTask;
    if (!whatIfServices().loadResults)
        whatIfServices().loadResults = [](StringTable& table) { return LoadResultsToArray(table); };
    // Two of the candidates in INPUTS, the first with a MaxDif, and one in OUTPUTS.
    {
        StringTable variables;
        if (LoadWhatIfVariableTable(variables) != 0)
            return 1;
        const StringTable inputs = BuildWhatIfCandidates(true, variables);
        const StringTable outputs = BuildWhatIfCandidates(false, variables);
        Db db;
        if (!OpenWhatIfDatabase(WhatIfDatabasePath(), db, false))
            return 1;
        for (int r = 0; r < 2 && r <= inputs.Upper1(); ++r) {
            QStringList cells = TableRow(inputs, r);
            cells.append(r == 0 ? QStringLiteral("5") : QString());
            InsertWhatIfRow(db, kWhatIfInputs, cells);
        }
        if (HasWhatIfCandidates(outputs))
            InsertWhatIfRow(db, kWhatIfOutputs, TableRow(outputs, 0));
        db.close();
    }
    bool saved = false;
    {
        frmQiR1 inputs;
        saved = shoot(inputs, out + QStringLiteral("whatif-inputs.png"));
    }
    {
        frmQiR2 outputs;
        saved = shoot(outputs, out + QStringLiteral("whatif-outputs.png")) && saved;
    }
    saved = shootQueries(out + QStringLiteral("whatif-queries.png"), program.home()) && saved;
    CloseComponentsDatabase();
    return saved ? 0 : 1;
}
