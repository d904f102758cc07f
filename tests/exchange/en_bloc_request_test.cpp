// What the en-bloc update makes of its window's request: when the tags come
// from a sheet, when OK may be pressed, and what OK does before the update.

#include "exchange/en_bloc_request.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// A null pointer gives an empty optional, meaning nothing was chosen. An empty string gives an
// optional that holds empty text, which still counts as a choice in the row "columns named empty".
std::optional<QString> Chosen(const char* text)
{
    return text ? std::optional<QString>(QString::fromLatin1(text)) : std::nullopt;
}

TEST(EnBlocRequest, TheTagsComeFromASheetWithBothColumnsChosen)
{
    // Tags are taken only when the workbook text is not empty and the sheet and both columns are
    // chosen; a source plays no part in that answer.
    const struct {
        const char* what;
        const char* oldSource;
        const char* newSource;
        const char* workbook;
        const char* sheet;
        const char* oldColumn;
        const char* newColumn;
        bool tags;
        // An old source is needed for every start. Beside it stands either a new source or the
        // complete sheet choice: PI1 with OLD and NEW may start without a new source, while the
        // same sheet without an old source may not.
        bool mayStart;
    } cases[] = {
        {"both sources", "PI1", "PI2", "", nullptr, nullptr, nullptr, false, true},
        {"no new source", "PI1", "", "", nullptr, nullptr, nullptr, false, false},
        {"no old source", "", "PI2", "", nullptr, nullptr, nullptr, false, false},
        {"the sheet, the old source", "PI1", "", "T.XLSX", "Tags", "OLD", "NEW", true, true},
        {"the sheet, no source", "", "PI2", "T.XLSX", "Tags", "OLD", "NEW", true, false},
        {"the sheet without a new column", "PI1", "", "T.XLSX", "Tags", "OLD", nullptr, false, false},
        {"the sheet without an old column", "PI1", "", "T.XLSX", "Tags", nullptr, "NEW", false, false},
        {"no sheet", "PI1", "", "T.XLSX", nullptr, nullptr, nullptr, false, false},
        {"columns without a workbook", "PI1", "", "", "Tags", "OLD", "NEW", false, false},
        {"columns named empty", "PI1", "", "T.XLSX", "", "", "", true, true},
    };
    for (const auto& c : cases) {
        EnBlocRequest r;
        r.oldSource = QString::fromLatin1(c.oldSource);
        r.newSource = QString::fromLatin1(c.newSource);
        r.workbookText = QString::fromLatin1(c.workbook);
        r.sheet = Chosen(c.sheet);
        r.oldColumn = Chosen(c.oldColumn);
        r.newColumn = Chosen(c.newColumn);
        EXPECT_EQ(EnBlocTakesTags(r), c.tags) << c.what;
        EXPECT_EQ(EnBlocMayStart(r), c.mayStart) << c.what;
    }
}

TEST(EnBlocRequest, EveryTaskIsConfirmedAndOneTaskMustBeOpen)
{
    const struct {
        bool everyTask;
        const char* taskName;
        // A name of blanks counts as no task. When every task is meant the name does not matter,
        // so the question comes with "A" and with an empty name alike.
        EnBlocStart start;
    } cases[] = {
        {false, "A", EnBlocStart::Run},
        {false, "", EnBlocStart::NoTask},
        {false, "  ", EnBlocStart::NoTask},
        {true, "A", EnBlocStart::AskEveryTask},
        {true, "", EnBlocStart::AskEveryTask},
    };
    for (const auto& c : cases) {
        EnBlocRequest r;
        // Only the mode is set. The sources stay unset, so this answer does not stand in for the
        // check of EnBlocMayStart.
        r.everyTask = c.everyTask;
        EXPECT_EQ(EnBlocStartOf(r, QString::fromLatin1(c.taskName)), c.start) << c.everyTask << " '" << c.taskName << "'";
    }
}

}  // namespace
}  // namespace voran
