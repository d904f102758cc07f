#pragma once
// The yields workbook: one sheet per macronode with a heading block, the
// inputs, the outputs and the difference of the macronode's streams in the
// columns the switches show, amounts as "##,##0.000" and percentages as
// "0.0"; a missing amount shows " ", one that cannot be computed "N".

#include "core/xlsx/xlsx.h"
#include "reports/yields/yield_tables.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace voran {

// What every sheet of one workbook shares.
struct YieldBookHead {
    QString programCaption;
    QString taskCaption; // with the task's title
    QString userId;
    QDateTime written; // the date and time shown
    QDate openingDay, closingDay;
    int dayCount = 1;
    QString flowRateUnit; // the task's, e.g. "T/H"
    int language = 0;
    YieldSwitches switches;
};

struct YieldSheetData {
    QString macronode;
    QString nodeList; // "[ N1, N2 ]"
    YieldTable inputs, outputs, difference;
};

// "[ " + the names joined by ", " + " ]".
QString FormatNodeList(const QStringList& nodes);

// The cells and the look of one sheet.
void BuildYieldSheet(const YieldSheetData& data, const YieldBookHead& head, XlsxSheet& sheet, XlsxSheetLayout& layout);

// The workbook of the sheets, written whole or not at all: an existing file
// of that name is replaced only by a complete new one.
bool WriteYieldWorkbook(
    const QString& path, const QList<YieldSheetData>& sheets, const YieldBookHead& head, QString* error = nullptr);

} // namespace voran
