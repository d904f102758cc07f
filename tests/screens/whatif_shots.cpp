// The what-if table editors on the mass-balance example: frmQiR1 with two
// influencing variables in the table (one with its MaxDif) beside the checked
// candidate list, and frmQiR2 with one influenced variable, written as
// pictures into the folder given. The variable table is the task's results
// table. Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "scenarios/ui/whatif_table_forms.h"
#include "scenarios/whatif_candidates.h"
#include "scenarios/whatif_db.h"
#include "scenarios/whatif_services.h"
#include "screens/example_task.h"
#include "screens/shot_program.h"
#include "solver/results/results_table.h"
#include "taskfile/task_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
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
    CloseComponentsDatabase();
    return saved ? 0 : 1;
}
