#include "core/messages/form_helpers.h"

#include "core/messages/message_service.h"
#include "core/task/property_methods.h"

#include <algorithm>

namespace voran {

bool gErrorOccurred = false;

bool ShowFormModal(const QString& formName)
{
    gErrorOccurred = false;
    if (!messages().showModal(formName))
        gErrorOccurred = true;
    return !gErrorOccurred;
}

QVariantList EnsureArray(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return list;
    }
    return QVariantList {value};
}

int GetWidthRatio(int containerWidth, int controlWidth, int side)
{
    switch (side) {
    case 0: return containerWidth / 2 - controlWidth / 2;
    case 1: return (containerWidth - controlWidth) / 2 + controlWidth / 2 + 200;
    case -1: return (containerWidth - controlWidth) / 2 - controlWidth / 2 - 200;
    default: return 0;
    }
}

bool ReadTextFileChunks(const QString& source, const QString& destination, int, QString& errorText)
{
    constexpr qint64 kBlock = 20480;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("   ");
        return false;
    }
    QFile::remove(destination);
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        errorText = QStringLiteral("   ");
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            errorText = QStringLiteral("   ");
            return false;
        }
        if (out.write(block) != block.size()) {
            errorText = QStringLiteral("   ");
            return false;
        }
    }
    return true;
}

bool FillListViewFromArray(ReportListView* view, const std::vector<QStringList>& table, QStringList& widths)
{
    if (!view) {
        Beep();
        return false;
    }
    int columns = 0;
    for (const QStringList& row : table)
        columns = std::max(columns, int(row.size()));
    view->clear();
    view->setHeadersVisible(false);
    for (int c = 0; c < columns; ++c)
        view->addColumn(QStringLiteral(" "));
    for (const QStringList& row : table) {
        QStringList cells = row;
        while (cells.size() < columns)
            cells.append(QString());
        view->addRow(cells);
    }
    view->setReportView();
    while (widths.size() < columns)
        widths.append(QString());
    while (widths.size() > columns)
        widths.removeLast();
    int sum = 0;
    for (int c = 0; c < columns; ++c) {
        if (!widths[c].trimmed().isEmpty())
            view->setColumnWidth(c, std::clamp(widths[c].trimmed().toInt(), -32768, 32767));
        sum += view->columnWidth(c);
    }
    int width = sum + 150 + 270 * columns;
    for (int c = 0; c < columns; ++c)
        if (view->columnWidth(c) == 0)
            width -= 270;
    view->setWidth(width);
    view->setFullRowSelect();
    return true;
}

void HighlightSelectedTab(TabStrip* tabs)
{
    if (!tabs)
        return;
    for (int i = 1; i <= tabs->tabCount(); ++i)
        tabs->setTabImage(i, i == tabs->selectedTab() ? i : 0);
}

Table2D<QString> ListStreamModels()
{
    EnsurePropertyMethods();
    const PropertyMethodCatalogue& water = gWaterMethods;
    const PropertyMethodCatalogue& models = gMethodsF3;
    const int n = water.Count;
    Table2D<QString> table(std::max(15, models.Count - 1), 1);
    int row = 0;
    for (int i = 1; i <= n; ++i, ++row) {
        table(row, 0) = water.Names.value(i);
        table(row, 1) = water.Descriptions.value(i);
    }
    for (int i = n + 1; i <= models.Count; ++i, ++row) {
        table(row, 0) = models.Names.value(i);
        table(row, 1) = models.Descriptions.value(i);
    }
    return table;
}

}  // namespace voran
