/*
 * Writes the input data of the open task to a new listing file and derives that file's path from
 * the name of the results listing. The sections follow a fixed order on one file handle, and
 * errors from any of them meet in DTA_Save, which reports them with a single message.
 */
#include "analysis/listing/system_data_listing.h"

#include "analysis/listing/data_listing_layout.h"
#include "analysis/listing/task_summary.h"
#include "solver/solver.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"

#include <QFile>

namespace voran {

namespace {

void writeListing(ListingFile& file)
{
    const QString blank = dta::kBlank;
    WriteListingTitle(file, blank);
    WriteBalanceHeader(file, blank);
    WriteTaskSummary(file, blank);
    file.empty();
    SortStreamsByName();
    dta::WriteStructureTables(file);
    dta::WriteMeasuredFlowTables(file);
    dta::WriteHeatFunctionTable(file);
    // The measurement definitions further down need these orders, so the variable tables must be
    // written first.
    const VariableNameOrders orders = dta::WriteVariableTables(file);
    WriteExchangerDefinitions(file);
    WriteHeatNodeDefinitions(file);
    WriteHeatNodeStreamDifferences(file);
    WriteUserEquationDefinitions(file);
    WriteMeasurementDefinitions(file, orders);
    WriteExportTagList(file);
}

}  // namespace

bool DTA_Save(const QString& path)
{
    BusyPointer busy;
    // With the old listing removed first, a failed creation does not leave outdated data behind
    // under this name.
    QFile::remove(path);
    ListingFile file = ListingFile::create(path);
    bool written = file.isOpen();
    if (written) {
        try {
            writeListing(file);
        } catch (const std::exception& fault) {
            WriteDebugLog({QStringLiteral("DTA_Save: ") + QString::fromStdString(fault.what())});
            written = false;
        }
    }
    // Closes after a caught exception too, before the error is shown.
    const bool closed = file.close();
    if (written && closed && file.ok())
        return true;
    ShowError(QStringLiteral("DTA_Save"), GetText(422));
    return false;
}

QString SystemDataListingPath()
{
    const QString results = gRunFiles.ResultListing;
    if (!results.endsWith(QLatin1String(".RES"), Qt::CaseInsensitive))
        return QString();
    // The suffix test ignores case and the four characters cut are the suffix: plant.res becomes
    // plant.DTA.
    return results.chopped(4) + QStringLiteral(".DTA");
}

}  // namespace voran
