// The menu bar of the main window: building the arrays from the menu tree and
// captioning them from the language texts.
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "taskfile/taskfile.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace voran {

namespace {

// In a menu text an ampersand marks the shortcut letter. Removing it lets the text become part of
// a longer caption that has its own shortcut.
QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

}  // namespace

// An unknown name does not fail: the lookup creates an empty array under it, so a misspelt name
// shows up as missing items.
MenuArray& frmGUI::menuArray(const QString& name)
{
    return menus_[name];
}

// Builds one array and, by recursion, the submenus below it. Every entry is stored at its index in
// the tree, separators included, because the menu constants and click handlers rely on these
// positions. The object name and data of an action repeat the array name and index.
QMenu* frmGUI::BuildMenuArray(const QString& name, QMenu* menu)
{
    const MenuArrayDef* def = FindMenuArrayDef(name);
    MenuArray& array = menus_[name];
    array.menu = menu;
    menu->setObjectName(name);
    // A name that is not in the tree gives a registered menu without items.
    for (int i = 0; def && i < int(def->items.size()); ++i) {
        const MenuItemDef& item = def->items[size_t(i)];
        QAction* action = nullptr;
        if (QLatin1String(item.design) == QLatin1String("-")) {
            action = menu->addSeparator();
        } else if (item.submenu) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(item.design));
            BuildMenuArray(QLatin1String(item.submenu), sub);
            // The submenu's own action stands in the parent array, so enabling or hiding that item
            // acts on the whole submenu.
            action = sub->menuAction();
        } else {
            action = menu->addAction(QString::fromUtf8(item.design));
            // The name and index are captured by value, since both are gone by the time the item
            // is clicked.
            connect(action, &QAction::triggered, this, [this, name, i] { MenuItemClicked(name, i); });
        }
        action->setObjectName(name);
        action->setData(i);
        action->setVisible(!item.hidden);
        array.items.push_back(action);
    }
    return menu;
}

// The Program menu stands outside mnuGUI, so index 0 of that array is the second menu of the bar.
// The tree must contain mnuGUI, as its definition is used without a null test.
void frmGUI::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu* program = bar->addMenu(QStringLiteral("Program"));
    BuildMenuArray(QStringLiteral("mnuProgram"), program);
    program->menuAction()->setObjectName(QStringLiteral("mnuMain"));
    connect(program, &QMenu::aboutToShow, this, [this] { UpdateProgramMenu(); });

    const MenuArrayDef* def = FindMenuArrayDef(QStringLiteral("mnuGUI"));
    MenuArray& top = menus_[QStringLiteral("mnuGUI")];
    for (int i = 0; i < int(def->items.size()); ++i) {
        const MenuItemDef& item = def->items[size_t(i)];
        QAction* action = nullptr;
        if (item.submenu) {
            QMenu* m = bar->addMenu(QString::fromUtf8(item.design));
            BuildMenuArray(QLatin1String(item.submenu), m);
            action = m->menuAction();
            // A menu refreshes its states just before it opens, while an entry without a submenu
            // runs its command on the click. Both arrive in mnuGUI_Click with the same kind of
            // index.
            connect(m, &QMenu::aboutToShow, this, [this, i] { mnuGUI_Click(i); });
        } else {
            action = bar->addAction(QString::fromUtf8(item.design));
            connect(action, &QAction::triggered, this, [this, i] { mnuGUI_Click(i); });
        }
        action->setObjectName(QStringLiteral("mnuGUI"));
        action->setData(i);
        action->setVisible(!item.hidden);
        top.items.push_back(action);
    }
    // Has to follow the loop, because it copies the items of mnuSolver, which must exist by then.
    BuildVariantRunMenus();
    // Opening a run submenu of the variant view prepares its items.
    for (const int which : {3, 4}) {
        const QString run = which == 3 ? QStringLiteral("mnuVariSolver") : QStringLiteral("mnuVariSolver2");
        connect(menuArray(run).menu, &QMenu::aboutToShow, this, [this, which] { mnuVariants_Click(which); });
    }
}

void frmGUI::caption(const QString& array, int index, const QString& text)
{
    if (QAction* a = menuArray(array).at(index))
        a->setText(text);
}

// Can be run again at any time, as after a change of the language settings. The general pass comes
// first, the captions with their own rule replace or complete it, and the pop-up menu comes last
// because it copies finished captions.
void frmGUI::SetMainMenuCaptions()
{
    setWindowTitle(!gTaskFile.Name.isEmpty() ? GetFormCaption(true, true) : GetProgramCaption(true));

    // Every item whose caption is one language text.
    for (const MenuArrayDef& def : MainMenuTree()) {
        const QString name = QLatin1String(def.name);
        // These three arrays are captioned by SetCalculationMenuCaptions further down.
        if (name == QLatin1String("mnuSolver") || name == QLatin1String("mnuSolverReport") ||
            name == QLatin1String("mnuSolverExport"))
            continue;
        for (int i = 0; i < int(def.items.size()); ++i)
            if (def.items[size_t(i)].text > 0)
                caption(name, i, GetText(def.items[size_t(i)].text));
    }

    // Program and Administration.
    menuArray(QStringLiteral("mnuProgram")).menu->setTitle(QStringLiteral("Program"));
    caption(QStringLiteral("mnuProgram"), 1, GetText(1319, 0));
    caption(QStringLiteral("mnuProgram"), 2, QStringLiteral("&") + GetText(1453));
    // The three captions share the prefix of text 1835, followed by a colon and their own text.
    for (auto [i, text] : {std::pair {4, 1718}, {5, 242}, {6, 1862}})
        caption(QStringLiteral("mnuProgramAdmin"), i, GetText(1835) + QStringLiteral(": ") + GetText(text));

    // Task: export target, history and the recent tasks.
    SetExportTargetCaption();
    SetHistoryMenuCaption();
    MenuArray& task = menuArray(QStringLiteral("mnuTask"));
    // The five places are hidden first, so that a list that has become shorter leaves no old names
    // behind.
    for (int i = menu::kTaskRecentFirst; i <= menu::kTaskRecentLast; ++i)
        task.at(i)->setVisible(false);
    const QStringList recent = RefreshRecentTasksMenu(RecentTasksFile());
    // With two recent tasks, items 18 and 19 are shown, 20 to 22 stay hidden and the separator
    // appears. Names beyond the fifth are not shown.
    for (int k = 0; k < recent.size() && menu::kTaskRecentFirst + k <= menu::kTaskRecentLast; ++k) {
        task.at(menu::kTaskRecentFirst + k)->setText(recent[k]);
        task.at(menu::kTaskRecentFirst + k)->setVisible(true);
    }
    task.at(menu::kTaskRecentSeparator)->setVisible(!recent.isEmpty());

    // Flowsheet: the View values items and their check marks.
    const QString view = GetText(1662);
    const QString sys = QStringLiteral("mnuSystem");
    // The digits 1 to 5 are the shortcuts of items 10 to 14, which is why ampersands are taken out
    // of the inserted texts.
    caption(sys, 10, QStringLiteral("&1 ") + view + QLatin1Char(' ') + GetText(163));
    caption(sys, 11, QStringLiteral("&2 ") + view + QLatin1Char(' ') + withoutAmpersands(GetText(679)));
    caption(sys, 12, QStringLiteral("&3 ") + view + QLatin1Char(' ') + withoutAmpersands(GetText(852)));
    caption(sys, 13, QStringLiteral("&4 ") + view + QLatin1Char(' ') + withoutAmpersands(GetText(850)));
    caption(sys, 14, QStringLiteral("&5 ") + view + QLatin1Char(' ') + GetText(1963) + QStringLiteral(" (") +
                         GetText(2105).toLower() + QLatin1Char(')'));
    menuArray(sys).at(10)->setProperty("tag", view + QLatin1Char(' '));
    caption(QStringLiteral("mnuSystemPrint"), 0, GetText(1085) + QStringLiteral("..."));
    caption(QStringLiteral("mnuSystemPrint"), 1, GetText(1086) + QStringLiteral("..."));
    caption(QStringLiteral("mnuSystemData"), 3, GetText(1748) + QStringLiteral("..."));
    ApplyViewValuesChecks();

    // Streams > Wording, Options > Language.
    const QString wording = GetText(2326);
    // A language without text 2326 falls back on text 163.
    caption(QStringLiteral("mnuStreams"), 14, wording.isEmpty() ? GetText(163) : wording);
    caption(QStringLiteral("mnuOptions"), 0, GetText(882, 0));

    SetCalculationMenuCaptions();

    // Variants, the stop items and the pop-up menu.
    caption(QStringLiteral("mnuVariants"), 6, QStringLiteral("&") + GetText(1635));
    MenuArray& top = menuArray(QStringLiteral("mnuGUI"));
    // The three stop items share one caption. The pop-up menu gets none, as it is not shown in the
    // bar.
    for (int i : {menu::kInterrupt, menu::kPopup, menu::kStopImporting, menu::kStopMoving}) {
        if (i != menu::kPopup)
            top.at(i)->setText(GetText(751));
        top.at(i)->setVisible(false);
    }
    const QString rm = QStringLiteral("mnuRM");
    for (int i = 0; i < 8; ++i)
        caption(rm, 5 + i, menuArray(QStringLiteral("mnuAccessories")).at(i)->text());
    // The three lists are items 0, 2 and 4 of mnuAccessoriesUE, the same doubling that
    // mnuSubmenu_Click uses to run them.
    for (int i = 0; i < 3; ++i)
        caption(rm, 14 + i, menuArray(QStringLiteral("mnuAccessoriesUE")).at(2 * i)->text());
    for (int i = 0; i < 5; ++i)
        caption(rm, 18 + i, menuArray(QStringLiteral("mnuSystemZoom")).at(i)->text());
}

void frmGUI::SetCalculationMenuCaptions()
{
    const QString calc = QStringLiteral("mnuSolver");
    const MenuArrayDef* def = FindMenuArrayDef(calc);
    for (int i = 0; i < int(def->items.size()); ++i)
        if (def->items[size_t(i)].text > 0)
            caption(calc, i, GetText(def->items[size_t(i)].text));
    // Replaces the plain captions just set with the same texts plus dots.
    for (int i : {0, 9, 12, 13})
        caption(calc, i, GetText(def->items[size_t(i)].text) + QStringLiteral("..."));
    caption(calc, 20, QStringLiteral("Pinch"));
    const QString report = QStringLiteral("mnuSolverReport");
    for (int i : {0, 3, 4, 5})
        caption(report, i, GetText(FindMenuArrayDef(report)->items[size_t(i)].text));
    caption(report, 2, GetText(2287) + QLatin1Char(' ') + withoutAmpersands(GetText(2282)));
    caption(QStringLiteral("mnuSolverExport"), 0, GetText(2099));
    caption(QStringLiteral("mnuSolverExport"), 1, GetText(2100));
    // The run submenus hold copies of these captions, so they are rebuilt once the captions are
    // final.
    BuildVariantRunMenus();
}

// Makes both run submenus mirror mnuSolver, index for index, so an item means the same command in
// either place. Each must already have its first item from BuildMenuArray.
void frmGUI::BuildVariantRunMenus()
{
    const MenuArray& calc = menuArray(QStringLiteral("mnuSolver"));
    for (const QString& name : {QStringLiteral("mnuVariSolver"), QStringLiteral("mnuVariSolver2")}) {
        MenuArray& run = menuArray(name);
        // The first item is kept, with its click connection and the tag that UpdateVariantRunMenu
        // reads. The others are taken out of the array and the menu before they are deleted, so no
        // pointer to them remains there.
        while (run.items.size() > 1) {
            QAction* last = run.items.takeLast();
            run.menu->removeAction(last);
            delete last;
        }
        run.items[0]->setText(calc.at(0)->text());
        for (int i = 1; i <= calc.upperBound(); ++i) {
            // Separators are copied and unwanted items are hidden below instead of being left out;
            // otherwise the later indexes would shift, and item 20 would no longer match item 20
            // of mnuSolver.
            QAction* a = calc.at(i)->isSeparator() ? run.menu->addSeparator() : run.menu->addAction(calc.at(i)->text());
            a->setObjectName(name);
            a->setData(i);
            a->setEnabled(true);
            // The EPANET network is the task's, never a variant's.
            a->setVisible(!(i >= 3 && i <= 5) && !(i >= 14 && i <= 19) && i != menu::kCalcEpanet);
            if (!a->isSeparator())
                connect(a, &QAction::triggered, this, [this, name, i] { MenuItemClicked(name, i); });
            run.items.push_back(a);
        }
    }
}

// A blank target shows text 2138 between the brackets instead of a name.
void frmGUI::SetExportTargetCaption()
{
    const QString target = gTask.Target.trimmed();
    caption(QStringLiteral("mnuTask"), menu::kTaskExportTarget,
            GetText(2137) + QStringLiteral(" [") + (target.isEmpty() ? GetText(2138) : gTask.Target) +
                QLatin1Char(']'));
}

// The brackets appear just for a task that names its history database; otherwise the caption is
// the plain text 652.
void frmGUI::SetHistoryMenuCaption()
{
    const QString source = gTaskData.HistoryDtb.trimmed();
    caption(QStringLiteral("mnuTask"), menu::kTaskHistory,
            source.isEmpty() ? GetText(652) : GetText(652) + QStringLiteral(" [") + source + QLatin1Char(']'));
}

}  // namespace voran
