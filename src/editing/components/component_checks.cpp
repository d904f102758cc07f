/*
 * Checks the database names of the component table in two passes and returns the first fault
 * found, or nothing. Unknown names come before missing ones: an unknown name in row 5 is reported
 * even when row 2 is blank.
 */
#include "editing/components/component_checks.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/util/util.h"

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

std::optional<DatabaseNameFault> CheckDtbNames(const ComponentEntries& entries)
{
    const StringTable& table = entries.components;
    const StringTable known = ListCompoundNames();
    bool anyBound = false;
    for (int r = 0; r <= table.Upper1(); ++r) {
        const QString name = table.At(r, kCompDatabase).trimmed();
        if (name.isEmpty())
            continue;
        anyBound = true;
        if (FindInArrayColumn(0, name, known, 0) < 0)
            return DatabaseNameFault{r, entries.nameCaption + QStringLiteral(" '") + table.At(r, kCompName)
                                            + QStringLiteral("':") + kCrLf + GetText(984)};
    }
    // With no name at all the table passes. The next loop looks for a blank only when some row is
    // bound, so of Water, blank, Methane it reports row 1.
    if (!anyBound)
        return std::nullopt;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (table.At(r, kCompDatabase).trimmed().isEmpty())
            return DatabaseNameFault{r, entries.nameCaption + QStringLiteral(" '") + table.At(r, kCompName)
                                            + QStringLiteral("' - ") + entries.databaseCaption
                                            + QStringLiteral(": ") + kCrLf + GetText(1611)};
    return std::nullopt;
}

}  // namespace voran
