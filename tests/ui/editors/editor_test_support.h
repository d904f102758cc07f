#pragma once
// What the editor window tests share: texts that read «n», a task with a
// list of temperatures, typing into a grid cell as a user does, and a small
// list editor built on the editor base.

#include "core/xlsx/excel_sheets.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

#include <QString>

class QPushButton;

namespace voran::test {

// Language texts of the given numbers read «n»; every other text is empty.
void UseNumberedTexts();
// An empty task in kelvin with the temperatures named (T1, T2 ...).
void TaskWithTemperatures(const QStringList& names, const QString& unit = QStringLiteral("K"));
// Types the keys into the grid's current cell (opening its editor), one
// character at a time; "\r" is Enter, "\b" Backspace, "\x7f" Delete.
void TypeIntoGrid(EditorGrid* grid, const QString& keys);

// A list editor of temperatures over gGridData: name, description, type,
// value and maximum error; OK checks the names and rows and writes them back.
class TemperatureListEditor : public EditorDialog {
public:
    TemperatureListEditor();
    EditorGrid* grid() const { return grid_; }
    // Opens the item picker as a nested dialog.
    QPushButton* pickButton() const { return pick_; }

protected:
    void fillEditor() override;
    bool checkEntries() override;
    void acceptEntries() override;
    bool asksWhenGridChanged() const override { return true; }
    QString questionTitle() const override { return titleText() + u':'; }

private:
    EditorGrid* grid_;
    QPushButton* pick_;
};

// Keeps the sheets an editor hands to the workbook writer while it lives,
// instead of writing a workbook; the writer before it comes back after.
class WrittenSheets {
public:
    WrittenSheets()
        : previous_(SetExcelSheetsWriter([this](const QList<ExcelSheet>& written, int) {
              sheets = written;
              return QStringLiteral("PRINT.xlsx");
          }))
    {
    }
    ~WrittenSheets() { SetExcelSheetsWriter(previous_); }
    WrittenSheets(const WrittenSheets&) = delete;
    WrittenSheets& operator=(const WrittenSheets&) = delete;

    QList<ExcelSheet> sheets;

private:
    ExcelSheetsWriter previous_;
};

}  // namespace voran::test
