/*
 * Puts the global language texts and task into a known state, sends keystrokes to a grid and
 * supplies a small list dialog for tests to drive. The task has to be set up before the dialog
 * fills itself, because fillEditor reads gTask. It copies the 1-based list into the 0-based
 * gGridData and hands the grid a pointer to that table, so checking and accepting work on the same
 * global rows. On OK the names and rows are checked first and then copied back.
 */
#include "ui/editors/editor_test_support.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/number_text.h"
#include "support/test_env.h"
#include "ui/editors/grid_routines.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace voran::test {

void UseNumberedTexts()
{
    ResetLanguageTexts();
    GetText(1);
    for (int n : {3, 4, 5, 6, 7, 8, 729, 864, 894, 938, 952, 1623, 1626, 582}) {
        gTexts.grow(n);
        gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
    }
}

void TaskWithTemperatures(const QStringList& names, const QString& unit)
{
    StartEmptyTask();
    gTask.Units.Temperature = unit;
    gTask.Temperatures.Count = int(names.size());
    // The count is set before this call because the arrays take their size from it. Slots 1 to
    // Count are filled afterwards, so two names get the values 300 and 301.
    ResizeModelArrays();
    for (int i = 0; i < names.size(); ++i) {
        gTask.Temperatures.Name[i + 1] = names[i];
        gTask.Temperatures.Type[i + 1] = QStringLiteral("M");
        gTask.Temperatures.MeasuredValue[i + 1] = 300 + i;
        gTask.Temperatures.MaxError[i + 1] = 1;
    }
}

void TypeIntoGrid(EditorGrid* grid, const QString& keys)
{
    for (QChar ch : keys) {
        // The target is looked up again for each key, since the first character can open a cell
        // editor and Enter can close it. A widget kept from an earlier key could be the wrong one.
        QWidget* target = grid->cellEditor() ? static_cast<QWidget*>(grid->cellEditor())
                                             : static_cast<QWidget*>(grid->paneOf(grid->currentColumn()));
        if (ch == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (ch == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (ch == QChar(0x7f))
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClick(target, ch.toLatin1());
    }
}

TemperatureListEditor::TemperatureListEditor()
{
    setObjectName(QStringLiteral("frmList"));
    setTitleText(QStringLiteral("Temperatures"));
    grid_ = new EditorGrid(this);
    grid_->setObjectName(QStringLiteral("grdVar"));
    pick_ = new QPushButton(QStringLiteral("Pick"), this);
    pick_->setObjectName(QStringLiteral("cmdPick"));
    connect(pick_, &QPushButton::clicked, this, [] {
        // The nested window may overwrite the shared request in gEdit, so it is set aside and put
        // back once showModal returns.
        gEditSaved = gEdit;
        messages().showModal(QStringLiteral("frmSelec"));
        gEdit = gEditSaved;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(pick_);
    layout->addWidget(okButton());
    layout->addWidget(cancelButton());
    layout->addWidget(helpButton());
    resize(600, 300);
}

void TemperatureListEditor::fillEditor()
{
    const VariableList& list = gTask.Temperatures;
    // The table takes upper bounds, not sizes: three temperatures give rows 0 to 2 and columns 0
    // to 4, and an empty list still gets one blank row.
    gGridData = StringTable(std::max(list.Count, 1) - 1, 4);
    for (int i = 1; i <= list.Count; ++i) {
        gGridData(i - 1, 0) = list.Name[i];
        gGridData(i - 1, 1) = list.Description[i];
        gGridData(i - 1, 2) = list.Type[i];
        gGridData(i - 1, 3) = CStrNumber(list.MeasuredValue[i]);
        gGridData(i - 1, 4) = FormatTolerance(list.Type[i], list.MaxError[i]);
    }
    grid_->setTable(&gGridData);
    DescGridColumns(grid_, gGridData, GridKind::Temperatures, 5);
    const char* captions[] = {"Name", "Description", "Type", "Value", "Error"};
    for (int c = 0; c < 5; ++c)
        grid_->setColumnCaption(c, QLatin1String(captions[c]));
}

bool TemperatureListEditor::checkEntries()
{
    // A failing name check ends the expression, so the row check does not run after it.
    return IsGridNamesOK(grid_, gGridData, 0) && IsGridDataOK(grid_, gGridData, 5);
}

void TemperatureListEditor::acceptEntries()
{
    for (int r = 0; r < ItemRowCount(gGridData); ++r) {
        QString name, description, type;
        double value = 0, tolerance = 0;
        ReadGridVariableRow(grid_, gGridData, r, name, description, type, value, tolerance, 5);
        gTask.Temperatures.Description[r + 1] = description;
        gTask.Temperatures.Type[r + 1] = type;
        gTask.Temperatures.MeasuredValue[r + 1] = value;
        gTask.Temperatures.MaxError[r + 1] = tolerance;
    }
}

}  // namespace voran::test
