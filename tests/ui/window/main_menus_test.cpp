// The menu tree: captions from the language texts, separators, the variant
// run submenus and one handler behind every item.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/language_texts.h"
#include "core/task/string_table.h"
#include "core/task/task_model.h"
#include "support/recording_launcher.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/main/gui_state.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>
#include <QMenu>

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

namespace {

// Expected captions of an array: a text number, "L<n>" for the number in
// language 0, "-" for a separator, "=" for an item whose caption has its own
// rule (checked apart).
struct CaptionRow {
    const char* array;
    const char* items;
};

const CaptionRow kCaptions[] = {
    {"mnuGUI", "648 730 740 746 752 664 728 736 647 2041 751 = = ="},
    {"mnuProgram", "1317 L1319 = 1320 2009 1321 - 620"},
    {"mnuProgramAdmin", "1400 1401 1417 - = = = - 1812 1900 1901 1867 - 2157 - 1405 1406"},
    {"mnuTask", "655 656 - 657 658 - 661 - 651 = - = 1911 2232 697 756 816 - = = = = = - 663"},
    {"mnuTaskImport", "689 690 - 691 768 - 1090 1633 - 1457"},
    {"mnuTaskHistory", "694 696 757 753 1069 - 695"},
    {"mnuTaskReports", "1913 1914 - 1912"},
    {"mnuTaskYields", "1913 1914 - 1912"},
    {"mnuSystem", "735 - 726 2166 2240 980 - 678 675 - = = = = = - 2285 - 1719"},
    {"mnuSystemZoom", "727 739 738 2349 1721 - 1657"},
    {"mnuNodes", "741 731 732 734 733 - 682 750 - 713 714 1643 1985 - 711 1723 2095"},
    {"mnuStreams", "976 749 745 747 925 755 754 - 715 1644 1986 - 846 1724 ="},
    {"mnuExchangers", "977 742 743 744 748 - 716 717 1645 1987 - 1446 1725 2097"},
    {"mnuDesc", "665 666 668 667"},
    {"mnuAccessories", "674 677 680 679 852 850 853 1049 - 1067 - ="},
    {"mnuAccessoriesUE", "1906 - 1907 - 1897"},
    {"mnuOptions", "L882 660 737 672 673 - 681 1160 2167 - 2308"},
    {"mnuSolver", "= - 684 961 832 912 2238 - 685 = 687 2301 = = - 2011 2030 2248 - 2040 = = = 9488"},
    {"mnuSolverExport", "2099 2100"},
    {"mnuVariants", "2043 2045 658 2046 2078 - = - 2047"},
    {"mnuRM", "973 974 975 669 - = = = = = = = = - = = = - = = = = ="},
};

}  // namespace

TEST_F(MainWindowTest, EveryItemIsCaptionedFromItsLanguageText)
{
    // A second language whose texts differ from English shows which items
    // stay in language 0.
    GetText(1);
    for (int n = 1; n <= gTexts.highest(); ++n)
        if (!gTexts.cell(0, n).isEmpty())
            gTexts.set(1, n, QStringLiteral("<%1>").arg(n));
    gUser.Language = 1;
    window->SetMainMenuCaptions();
    for (const CaptionRow& row : kCaptions) {
        const QStringList expected = QString(row.items).split(' ');
        const MenuArray& array = window->menuArray(row.array);
        ASSERT_EQ(array.items.size(), expected.size()) << row.array;
        for (int i = 0; i < expected.size(); ++i) {
            const QString& e = expected[i];
            QAction* a = array.at(i);
            SCOPED_TRACE(std::string(row.array) + " " + std::to_string(i));
            EXPECT_EQ(a->isSeparator(), e == "-");
            if (e == "-" || e == "=")
                continue;
            const bool english = e.startsWith('L');
            EXPECT_EQ(a->text(), GetText(e.mid(english ? 1 : 0).toInt(), english ? 0 : 1));
        }
    }
    // Captions made of several parts.
    EXPECT_EQ(item("mnuProgram", 2)->text(), "&<1453>");
    EXPECT_EQ(item("mnuProgramAdmin", 5)->text(), "<1835>: <242>");
    EXPECT_EQ(item("mnuTask", 9)->text(), "<2137> [<2138>]");
    EXPECT_EQ(item("mnuTask", 11)->text(), "<652>");
    EXPECT_EQ(item("mnuSystem", 10)->text(), "&1 <1662> <163>");
    EXPECT_EQ(item("mnuSystem", 14)->text(), "&5 <1662> <1963> (<2105>)");
    EXPECT_EQ(item("mnuSolver", 0)->text(), "<683>...");
    EXPECT_EQ(item("mnuSolver", 20)->text(), "Pinch");
    EXPECT_EQ(item("mnuSolver", 21)->text(), "&What-if?");
    EXPECT_EQ(item("mnuAccessories", 11)->text(), "Steam/water calculator");
    EXPECT_EQ(item("mnuRM", 7)->text(), "<680>");
    EXPECT_EQ(item("mnuRM", 15)->text(), "<1907>");
    EXPECT_EQ(item("mnuRM", 22)->text(), "<1721>");
    EXPECT_EQ(item("mnuGUI", 13)->text(), "<751>");
    for (int i : {10, 11, 12, 13})
        EXPECT_FALSE(item("mnuGUI", i)->isVisible()) << i;
    gUser.Language = 0;

    // A task with an export target names it.
    gTask.Target = "PLANTDB";
    window->SetExportTargetCaption();
    EXPECT_EQ(item("mnuTask", 9)->text(), GetText(2137) + " [PLANTDB]");
    gTask.Target.clear();
}

TEST_F(MainWindowTest, VariantRunSubmenusMirrorTheCalculationMenuHoweverOftenTheyAreRebuilt)
{
    for (int round = 0; round < 3; ++round)
        window->SetCalculationMenuCaptions();
    for (const char* name : {"mnuVariSolver", "mnuVariSolver2"}) {
        const MenuArray& run = window->menuArray(name);
        ASSERT_EQ(run.items.size(), window->menuArray("mnuSolver").items.size()) << name;
        EXPECT_EQ(run.menu->actions().size(), run.items.size()) << name;
        QList<int> commands;
        for (int i : visibleItems(name))
            if (!run.at(i)->isSeparator()) {
                commands << i;
                EXPECT_EQ(run.at(i)->text(), item("mnuSolver", i)->text());
            }
        EXPECT_EQ(commands, (QList<int> {0, 2, 6, 8, 9, 10, 11, 12, 13, 20, 21, 22})) << name;
    }
}

// What a command showed: its messages and the forms it asked for.
QString shownSince(size_t messages, qsizetype modals)
{
    QStringList out;
    for (size_t k = messages; k < recorder().shown.size(); ++k)
        out << recorder().shown[k].text;
    for (qsizetype k = modals; k < recorder().modalsShown.size(); ++k)
        out << recorder().modalsShown.at(k);
    return out.join(QStringLiteral(" | "));
}

TEST_F(MainWindowTest, EveryCommandReachesAHandler)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    recorder().onModal("frmH2O", [] {});
    recorder().onModal("frmConf", [] {});
    recorder().onModal("frmUnits", [] {});
    recorder().onModal("frmNode2", [] {});
    recorder().onModal("frmEdit2", [] {});
    recorder().onModal("frmLang", [] {});
    recorder().onModal("frmDocs", [] {});
    // The comment file goes to a launcher that only records.
    test::RecordingLauncher launcher;
    int commands = 0;
    int refusals = 0;
    for (const auto& name : {"mnuProgram", "mnuProgramAdmin", "mnuTask", "mnuTaskImport", "mnuTaskHistory",
                             "mnuTaskReports", "mnuTaskYields", "mnuSystem", "mnuSystemZoom", "mnuSystemPrint",
                             "mnuSystemData", "mnuNodes", "mnuStreams", "mnuExchangers", "mnuDesc", "mnuAccessories",
                             "mnuAccessoriesUE", "mnuOptions", "mnuSolver", "mnuSolverReport", "mnuSolverExport",
                             "mnuVariants", "mnuVariSolver", "mnuVariSolver2", "mnuRM"}) {
        const MenuArray& array = window->menuArray(name);
        for (QAction* a : array.items) {
            const int i = a->data().toInt();
            const QString n = QString::fromLatin1(name);
            // Closing, the recent tasks and the task file and calculation
            // commands are tried elsewhere; so are the offers of the last
            // results, which offer nothing without them. Streams > Parameters
            // waits for a click on a stream (stream_editor_window_test.cpp).
            if (a->isSeparator() || a->menu() || (n == "mnuProgram" && i == 7) || (n == "mnuStreams" && i == 6) ||
                (n == "mnuTask" && (i >= 18 || i <= 6 || i == 16)) ||
                (n == "mnuSolver" && (i == 0 || i == 2 || i == 4 || i == 6)) || n == "mnuSolverExport" ||
                n == "mnuSystemZoom" || (n == "mnuRM" && i >= 18))
                continue;
            const size_t before = recorder().shown.size() + size_t(recorder().modalsShown.size());
            const size_t shownBefore = recorder().shown.size();
            const qsizetype modalsBefore = recorder().modalsShown.size();
            const GuiPair pair = CurrentGuiPair();
            // States aside (a disabled item ignores a trigger): the item's handler answers.
            a->setEnabled(true);
            a->trigger();
            // The Nodes commands that wait for a click on a node answer with
            // node mode and their pending action, and show nothing.
            // New and Parameters need the node editor.
            const bool editor = findModalForm("frmNode") != nullptr;
            const bool nodeClick = (n == "mnuNodes" && ((i >= 1 && i <= 3) || (i >= 9 && i <= 12))) ||
                                   ((n == "mnuNodes" && (i == 0 || i == 4)) || (n == "mnuRM" && i == 0)) && editor;
            if (nodeClick) {
                EXPECT_EQ(gGuiMode, GuiModeNodes) << name << " " << i;
                EXPECT_NE(gGuiAction, ActNone) << name << " " << i;
                RestoreGuiPair(pair);
                EXPECT_EQ(recorder().shown.size() + size_t(recorder().modalsShown.size()), before) << name << " " << i;
                ++commands;
                continue;
            }
            // The Streams, Exchangers and Comments commands wait for a click
            // on the flowsheet in their mode and show nothing; the Exchangers
            // commands first need exchangers to work on (the earlier commands
            // may have left none) and two material streams, and say so.
            int materialStreams = 0;
            for (int s = 1; s <= gTask.Streams.Count; ++s)
                materialStreams += gTask.Energy.value(s) != 1 ? 1 : 0;
            const bool exchangersReady = (i == 0 || gTask.Exchangers.Count > 0) && materialStreams > 1;
            // List of and Find ask the picker at once (after the same checks).
            const bool exchangerItem = n == "mnuExchangers" && i <= 12 && i != 5;
            const bool itemClick = (n == "mnuStreams" && i <= 10) || (exchangerItem && i <= 9 && exchangersReady) ||
                                   n == "mnuDesc" || (n == "mnuRM" && i >= 1 && i <= 3 && (i != 2 || materialStreams > 1));
            // A refusal is a warning, which beeps.
            if (exchangerItem && !exchangersReady)
                ++refusals;
            if (itemClick) {
                const int mode = n == "mnuDesc" || (n == "mnuRM" && i == 3)             ? GuiModeComments
                                 : n == "mnuExchangers" || (n == "mnuRM" && i == 2)     ? GuiModeExchangers
                                                                                        : GuiModeStreams;
                EXPECT_EQ(gGuiMode, mode) << name << " " << i;
                EXPECT_NE(gGuiAction, ActNone) << name << " " << i;
                RestoreGuiPair(pair);
                EXPECT_EQ(recorder().shown.size() + size_t(recorder().modalsShown.size()), before) << name << " " << i;
                ++commands;
                continue;
            }
            // Redraw, the values kept shown and the tracking window show
            // nothing; Check and Undo all are tried in flowsheet_menu_test.cpp.
            if (n == "mnuSystem" && (i == 7 || i == 18))
                continue;
            if (n == "mnuSystem" && (i == 0 || (i >= 10 && i <= 16))) {
                EXPECT_EQ(recorder().shown.size() + size_t(recorder().modalsShown.size()), before) << name << " " << i;
                ++commands;
                continue;
            }
            // The about box and the image library (both Carpet items) open
            // no form here: their commands then say so.
            // Reactors on the example (one component) first offers the
            // component list.
            size_t events = (n == "mnuProgram" && i == 5) || (n == "mnuSystem" && i == 3) ||
                                    (n == "mnuProgramAdmin" && i == 13)
                                ? 2
                                : 1;
            if (n == "mnuNodes" && i == 7 && gTask.Components.Count < 2)
                events = 2;
            // Streams > Wording asks for the variable list editor, which only
            // the program's own forms bring: here the command says so.
            if (n == "mnuStreams" && i == 14)
                events = 2;
            // The administration editors of the data sources and reference
            // databases are asked for by name and, not there, say so.
            if (n == "mnuProgramAdmin" && ((i >= 1 && i <= 11) && i != 3 && i != 7))
                events = 2;
            // The view switches and the comment file show nothing.
            if (n == "mnuOptions" && (i == 6 || i == 7 || i == 8 || i == 10))
                events = 0;
            // The forms of the Task data submenus and the report and yield
            // managers are not part of the program yet: each is asked for,
            // and the command says so. The variants dialog is only asked for.
            if ((n == "mnuTaskImport" && (i == 1 || i == 3 || i == 4 || i == 6 || i == 7)) ||
                (n == "mnuTaskHistory" && i == 6) || n == "mnuTaskReports" || n == "mnuTaskYields")
                events = 2;
            // Outside the variant view its commands do nothing; with the
            // history deleted just before there is nothing to compact.
            if ((n == "mnuVariants" && i > 0) || n == "mnuVariSolver" || n == "mnuVariSolver2" ||
                (n == "mnuTaskHistory" && i == 4))
                events = 0;
            // The detailed review and the comparison with standard data write
            // their workbooks without a word; the comparison with another task
            // asks for it and, none chosen, says so.
            if (n == "mnuSystemData" && (i == 1 || i == 4))
                events = 0;
            if (n == "mnuSystemData" && i == 3)
                events = 2;
            // All variables needs a solved task: on the example it only beeps.
            // The task's report template, its book and the book's view open in
            // the desktop's programs, which the tests leave closed.
            if (n == "mnuSolverReport" && (i == 0 || i >= menu::kReportEditTemplate))
                events = 0;
            if (n == "mnuSolverReport" && i == 0)
                ++refusals;
            // Save to needs a solved task; the example is not solved.
            if (n == "mnuTaskHistory" && i == 1) {
                events = 0;
                ++refusals;
            }
            // EPANET network without a solver says so with a beep, then
            // offers the input file it wrote.
            if (n == "mnuSolver" && i == menu::kCalcEpanet) {
                events = 2;
                ++refusals;
            }
            // Printing offers the installed printers; without any, the print
            // preview, which no handler opens here: the command says so.
            if (n == "mnuSystemPrint")
                events = ItemRowCount(ListPrinters()) > 0 ? 1 : 2;
            EXPECT_EQ(recorder().shown.size() + size_t(recorder().modalsShown.size()), before + events)
                << name << " " << i << ": " << shownSince(shownBefore, modalsBefore).toStdString();
            ++commands;
        }
    }
    EXPECT_GT(commands, 125);
    QFile::remove(gTaskFile.Folder + QStringLiteral("MASSBAL.TXT"));
    // The EPANET network's input file and whatever its solver wrote.
    for (const char* written : {".INP", ".RPT", ".OUT"})
        QFile::remove(gTaskFile.Folder + QStringLiteral("MASSBAL") + QLatin1String(written));
    gGuiAction = ActNone;
    EXPECT_TRUE(recorder().modalsShown.contains("frmH2O"));
    EXPECT_TRUE(recorder().modalsShown.contains("frmNode2"));
    EXPECT_TRUE(recorder().modalsShown.contains("frmUnits"));
    EXPECT_EQ(recorder().beeps, refusals);
}

TEST_F(MainWindowTest, DataReviewBriefWritesTheSystemDataListingAndShowsIt)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    QString shown;
    recorder().onModal("frmBrow", [&shown] { shown = gBrowsePath; });
    item("mnuSystemData", 0)->trigger();
    EXPECT_EQ(recorder().modalsShown, QStringList({"frmBrow"}));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".DTA"))) << shown.toStdString();
    const QString text = QString::fromUtf8(test::readFile(shown));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n S t r e a m s\r\n")));
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(MainWindowTest, AccessoriesOpenTheVariableListsByKind)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    QStringList kinds;
    recorder().onModal("frmList", [&kinds] {
        kinds.append(gEdit.GridKind);
        gCancelled = false;
    });
    for (int i = 3; i <= 7; ++i) {
        item("mnuAccessories", i)->setEnabled(true);
        item("mnuAccessories", i)->trigger();
    }
    EXPECT_EQ(kinds, QStringList({"T", "P", "X", "EPS", "V"}));
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(MainWindowTest, UsersEquationsOpenTheEquationEditorByKind)
{
    logIn("KELPO", "7");
    openExample();
    recorder().clear();
    QList<int> kinds;
    recorder().onModal("frmUDE", [&kinds] { kinds.append(gEdit.Kind); });
    for (int i : {0, 2, 4}) {
        item("mnuAccessoriesUE", i)->setEnabled(true);
        item("mnuAccessoriesUE", i)->trigger();
    }
    // The flowsheet's pop-up menu repeats them.
    for (int i : {14, 15, 16}) {
        item("mnuRM", i)->setEnabled(true);
        item("mnuRM", i)->trigger();
    }
    EXPECT_EQ(kinds, QList<int>({0, 1, 2, 0, 1, 2}));
    EXPECT_TRUE(recorder().shown.empty());
}
