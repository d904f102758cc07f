// Shows the main window in a named state on the screen it is given (an Xvfb
// screen of the screenshot script) and writes a picture of the whole screen:
//   voran_screens STATE OUTPUT.png
// States: opening-screen, task-open, task-menu, view-only, calculated,
// task-small (the task view in a window smaller than the screen, with its
// scroll bars), node-symbol (the pointer resting on the first node in sight,
// which shows its equipment symbol), values-flowrates and values-brief (the
// task calculated and View values - Flowrates, or All (brief), switched on),
// hover-node and hover-stream (the task calculated and the pointer resting on
// a node or a stream label, which shows its values in a temporary box; for
// the node, Task > History > Create and Calculation > Save to history first
// store the period and the node's production dialog its record of the
// period, which the box shows), node-move (Nodes >
// Move pending, its prompt in the status bar and the pointer resting on a
// stream's label), node-resize and node-drag (Nodes >
// Move/Resize with a node's bottom-right corner, or the node itself, being
// dragged: its dotted frame and its streams following), node-moved (the same
// drag of node-drag released: the node and its streams where they went),
// node-new (Nodes > New with the frame of a new node being dragged),
// block-selected (Flowsheet > Screen > Move area and a rectangle dragged over
// the first nodes: their marks and the stop item in the menu bar), block-drag
// (that block being dragged: the rubber figures at the new place), zoomed
// (a zoom rectangle dragged over the first node), stream-route (Streams >
// New with a route being drawn from a node: its first segment fixed, the
// rubber segment and the green marker on the border of the node where it
// may end), background-picture (the flowsheet over its background
// picture: the picture file PLANT.jpg of the program root stored in the
// images database as the task's layout names it), tracking (the
// component-tracking window over the calculated flowsheet, a component
// chosen) and layout-dialog (Flowsheet > Layout open over the working area).
// On the mass-balance example with a gross error in its feed: gross-errors
// (the task calculated, the streams of the suspects framed in the alarm
// colour), gross-error-level (Calculation > Gross errors asking for the level
// in the item picker), gross-error-report (the level proposed taken: the
// report in the text browser) and classification (Calculation >
// Classification: its report); solvability (line A fixed at both ends:
// Calculation > Solvability and its report). Also language-dialog (Program > Language
// over the task view), charset-dialog (its character-set and font dialog
// opened from it), help-page (the Help button of the language dialog: the
// help window on its page), steam-calculator (Accessories > Steam/water
// calculator with a temperature and a pressure typed: the twelve result rows
// of H2O(T,P)), documents (Program > Documents over the documents the
// script puts into DOCS), source-editor (Program > Administration > Sources
// over an empty register: the Oracle tab proposing a new source), node-balance
// (the task calculated and the balance of its first heat node opened as a
// click on it in the Balance mode of the flowsheet opens it, with reconciled
// values), exchanger-balance (the same for the task's first heat exchanger).
// For a first user: first-login (Program > Register with the built-in
// administrator's ID and initial password: the forced change of the password
// that follows, with its reason), stream-editor (Streams > Parameters and a
// click on the label of the heater example's first material stream: the
// stream editor of a task without components, a new flow typed) and
// print-preview (the mass-balance example's Flowsheet > Print > Whole
// flowsheet on a machine without printers: the print preview of its pages).
// variant-view: the mass-balance example in the variant view, a stored
// variant opened as the variants dialog opens it, the Variants menu open.
// variants-dialog: the mass-balance example with three stored variants and
// the variants dialog of Calculation > Variants..., its second line selected.
// simulation-picker: Calculation > Simulation on a task without cases, the
// case picker with its one row. first-open: the window left at the size the
// start gives it and the example opened for viewing from the opening screen
// once the window is shown.
#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "reports/reports.h"
#include "scenarios/scenarios.h"
#include "startup/startup.h"
#include "ui/main/flowsheet/edit_handlers.h"
#include "ui/main/flowsheet/flowsheet_redraw.h"
#include "ui/main/flowsheet/flowsheet_widget.h"
#include "ui/main/flowsheet/hit_tests.h"
#include "ui/main/flowsheet/item_texts.h"
#include "ui/main/flowsheet/text_measure.h"
#include "ui/main/gui_state.h"
#include "ui/main/pictures/image_library.h"
#include "ui/main/window/main_menu_tree.h"
#include "ui/main/window/main_window.h"
#include "ui/main/window/program_start.h"
#include "ui/main/window/tracking_panel.h"
#include "ui/main/window_helpers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

using namespace voran;

namespace {

void logIn(frmGUI* window, const QString& id, const QString& rights)
{
    gUser.Id = id;
    gUser.Rights = rights;
    if (User_Registered(window))
        AfterLogin(window);
}

bool openFirstRecentTask(frmGUI* window)
{
    window->SetMainMenuCaptions();
    QAction* first = window->menuArray(QStringLiteral("mnuTask")).at(18);
    if (!first || !first->isVisible())
        return false;
    first->trigger();
    return window->isTaskShown();
}

// Confirms the solver settings dialog as it proposes, when it is open.
bool confirmSolverSettings()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String("frmSolver"))
        return false;
    if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK")))
        ok->click();
    return true;
}

// A stored variant whose feed is measured 20 % higher, opened into the
// variant view as the variants dialog's Open opens it; the Variants menu
// dropped down.
void showVariantView(frmGUI* window)
{
    Db made;
    OpenVariantsDatabase(made, true);
    made.close();
    const QString header = QStringLiteral("Summer load");
    SaveTabVariant(1, header, 0);
    const double feed = gTask.Streams.MeasuredValue[1] * 1.2;
    SaveVari2Row(VariantValue {1, KindCode(Kind::MF), 1, gTask.Streams.Name[1], 0, QString(), gTask.Units.FlowRate,
                               QStringLiteral("M"), QString(), QString::number(gTask.Streams.MaxError[1]),
                               QString::number(feed)});
    CloseVariantsDb();
    if (!window->BeginVariantWork())
        return;
    gTask = gSnapTask;
    if (!variants::OpenVariantIntoTask(1, header, 0))
        return;
    window->ShowOpenedVariant();
    QMenu* variants = window->menuArray(QStringLiteral("mnuVariants")).menu;
    QTimer::singleShot(300, window, [window, variants] {
        const QRect bar = window->menuBar()->actionGeometry(variants->menuAction());
        variants->popup(window->menuBar()->mapToGlobal(bar.bottomLeft()));
    });
}

// Three stored variants and Calculation > Variants..., the second line of
// the variants dialog selected.
void showVariantsDialog(frmGUI* window)
{
    Db made;
    OpenVariantsDatabase(made, true);
    made.close();
    SaveTabVariant(1, QStringLiteral("Summer load"), 0);
    SaveTabVariant(2, QStringLiteral("Winter load with the second pump"), 1);
    SaveTabVariant(3, QStringLiteral("Feed meter replaced"), 2);
    CloseVariantsDb();
    QTimer::singleShot(500, window, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* list = modal ? modal->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr)
            list->setCurrentRow(1);
    });
    window->MenuItemClicked(QStringLiteral("mnuSolver"), menu::kCalcVariants);
}

// Calculation > Calculate with the listing it shows closed again.
void calculate(frmGUI* window)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        // The solver settings are confirmed as proposed; what the run shows
        // afterwards is closed.
        if (confirmSolverSettings())
            return;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(300);
    window->mnuSolver_Click(0);
}

void pressPointer(QWidget* widget, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

void dragPointer(QWidget* widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// The first node in sight with streams attached, 0 when there is none.
int FirstConnectedNodeInSight(FlowsheetWidget* flowsheet)
{
    const QRectF drawing(QPointF(0, 0), QSizeF(flowsheet->image().size()));
    for (int n = 1; n <= gTask.Nodes.Count; ++n) {
        const PixelRect r = GetNodeRect(gView, gLayout, n, 0);
        if (ValueAt(gTask.Nodes.StreamCount, n) > 0 && drawing.contains(QPointF(r.Right + 120, r.Bottom + 80)) &&
            drawing.contains(QPointF(r.Left, r.Top)))
            return n;
    }
    return 0;
}

void movePointer(QWidget* widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Rests the pointer on the centre of the first of `count` items whose box
// (pixels) shows in the drawing; false when none does.
bool RestPointerOnFirstItemInSight(FlowsheetWidget* flowsheet, int count, const std::function<PixelRect(int)>& box)
{
    const QRectF drawing(QPointF(0, 0), QSizeF(flowsheet->image().size()));
    for (int i = 1; i <= count; ++i) {
        const PixelRect r = box(i);
        const QPointF centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        if (!drawing.contains(centre))
            continue;
        movePointer(flowsheet, centre);
        return true;
    }
    return false;
}

// Stores a picture file of the program root in the images database.
bool StoreRootPicture(const QString& fileName, const QString& id)
{
    ImageRecord record;
    record.Id = id;
    record.Description = QStringLiteral("Plant overview");
    if (!InputImageFile(gFolders.Root + fileName, record.Bytes))
        return false;
    const QImage image = DecodePictureBytes(record.Bytes);
    record.Width = image.width();
    record.Height = image.height();
    return !image.isNull() && StoreImageRecord(record, IsImageInLibrary(id));
}

// Types a text into a line edit key by key, as a user types it.
void typeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &key);
    }
}

// Task > History > Create, then Calculation > Save to history on the
// calculated task, then the node's record of the period written in its
// production dialog (the node editor's Info): the production block, a
// quantity and a note, and OK. Every box is answered with OK as a user
// answers it.
void storeCalculatedPeriod(frmGUI* window, int node)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box->button(QMessageBox::Ok))
                box->button(QMessageBox::Ok)->click();
            return;
        }
        if (!modal || modal->objectName() != QLatin1String("frmProd"))
            return;
        const int block = 2;
        if (auto* option = modal->findChild<QRadioButton*>(IndexedName("Option1", block)))
            option->click();
        auto* quantity = modal->findChild<QLineEdit*>(IndexedName("Text1", ProductionView::ControlIndex(block, 0)));
        auto* note = modal->findChild<QLineEdit*>(IndexedName("Text1", ProductionView::ControlIndex(block, 5)));
        if (quantity && note) {
            typeInto(quantity, QStringLiteral("101.2"));
            typeInto(note, QStringLiteral("Feed water"));
        }
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK")))
            ok->click();
    });
    answer.start(200);
    window->MenuItemClicked(QStringLiteral("mnuTaskHistory"), 0);
    window->mnuSolver_Click(menu::kCalcSaveToHistory);
    gEdit.Index = node;
    messages().showModal(QStringLiteral("frmProd"));
}

// Types the texts into the named boxes of the modal form when it is the
// active one; the form, or null while another is.
QWidget* TypeIntoModalForm(const char* form, std::initializer_list<std::pair<const char*, QString>> boxes)
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->objectName() != QLatin1String(form))
        return nullptr;
    for (const auto& [name, text] : boxes)
        if (auto* box = dialog->findChild<QLineEdit*>(QLatin1String(name)))
            box->setText(text);
    return dialog;
}

PixelRect nodeBox(int node)
{
    return GetNodeRect(gView, gLayout, node, 0);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: voran_screens STATE OUTPUT.png\n");
        return 1;
    }
    const QString state = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (!ShowMainWindow())
        return 1;
    frmGUI* window = MainWindow();
    // Without a window manager the window places itself over the screen;
    // first-open leaves it at the opening screen's size, as a start does,
    // and opens the task from there (scripts/screenshots.sh runs it under a
    // window manager, which maximises the window).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const bool firstOpen = state == QLatin1String("first-open");
    if (!firstOpen)
        window->setGeometry(screen.adjusted(0, 0, 0, 0));

    const bool calculated = state == QLatin1String("calculated");
    const bool small = state == QLatin1String("task-small");
    const bool hover = state == QLatin1String("node-symbol");
    const bool values = state == QLatin1String("values-flowrates") || state == QLatin1String("values-brief")
                        || state == QLatin1String("hover-node") || state == QLatin1String("hover-stream");
    const bool nodeMove = state == QLatin1String("node-move");
    const bool nodeEdit = state == QLatin1String("node-resize") || state == QLatin1String("node-drag")
                          || state == QLatin1String("node-moved") || state == QLatin1String("node-new");
    const bool screenState = state == QLatin1String("block-selected") || state == QLatin1String("block-drag")
                             || state == QLatin1String("zoomed");
    const bool dataReview = state == QLatin1String("data-review");
    const bool streamRoute = state == QLatin1String("stream-route");
    const bool background = state == QLatin1String("background-picture");
    const bool grossErrors = state == QLatin1String("gross-errors") || state == QLatin1String("gross-error-level")
                             || state == QLatin1String("gross-error-report") || state == QLatin1String("classification")
                             || state == QLatin1String("solvability");
    const bool tracking = state == QLatin1String("tracking");
    const bool layoutDialog = state == QLatin1String("layout-dialog");
    const bool languageState = state == QLatin1String("language-dialog") || state == QLatin1String("charset-dialog")
                               || state == QLatin1String("help-page");
    const bool steam = state == QLatin1String("steam-calculator");
    const bool documents = state == QLatin1String("documents");
    const bool sourceEditor = state == QLatin1String("source-editor");
    const bool exchangerBalance = state == QLatin1String("exchanger-balance");
    const bool nodeBalance = state == QLatin1String("node-balance") || exchangerBalance;
    const bool firstLogin = state == QLatin1String("first-login");
    const bool streamEditor = state == QLatin1String("stream-editor");
    const bool printPreview = state == QLatin1String("print-preview");
    const bool variantView = state == QLatin1String("variant-view");
    const bool variantsDialog = state == QLatin1String("variants-dialog");
    const bool epanet = state == QLatin1String("epanet-network") || state == QLatin1String("epanet-report");
    const bool simulationPicker = state == QLatin1String("simulation-picker");
    if (background && !StoreRootPicture(QStringLiteral("PLANT.jpg"), QStringLiteral("PLANT"))) {
        std::fprintf(stderr, "voran_screens: no picture PLANT.jpg to store\n");
        return 1;
    }
    if (state == QLatin1String("task-open") || state == QLatin1String("task-menu") || calculated || small || hover
        || values || nodeMove || nodeEdit || screenState || dataReview || streamRoute || background || grossErrors
        || tracking || layoutDialog || languageState || steam || documents || sourceEditor || nodeBalance
        || streamEditor || printPreview || variantView || variantsDialog || epanet || simulationPicker) {
        logIn(window, QStringLiteral("KELPO"), QStringLiteral("7"));
        if (!openFirstRecentTask(window)) {
            std::fprintf(stderr, "voran_screens: no recent task to open\n");
            return 1;
        }
    } else if (firstOpen) {
        QTimer::singleShot(300, window, [window] { openFirstRecentTask(window); });
    } else if (state == QLatin1String("view-only")) {
        logIn(window, QStringLiteral("VIEWER"), QStringLiteral("1"));
        if (!openFirstRecentTask(window))
            return 1;
    } else if (state != QLatin1String("opening-screen") && !firstLogin) {
        std::fprintf(stderr, "voran_screens: unknown state %s\n", argv[1]);
        return 1;
    }
    if (!firstOpen)
        window->setGeometry(screen);
    if (small) {
        window->showNormal();
        window->setGeometry(screen.x() + 200, screen.y() + 150, screen.width() / 2, screen.height() / 2);
    }
    if (state == QLatin1String("task-menu")) {
        QMenu* task = window->menuArray(QStringLiteral("mnuTask")).menu;
        QTimer::singleShot(300, window, [window, task] {
            const QRect bar = window->menuBar()->actionGeometry(task->menuAction());
            task->popup(window->menuBar()->mapToGlobal(bar.bottomLeft()));
        });
    }
    if (calculated) {
        // Calculation > Calculate, then Calculation > Results: the listing
        // stays open in the text browser while the picture is taken.
        QTimer::singleShot(300, window, [window] {
            QTimer confirm;
            QObject::connect(&confirm, &QTimer::timeout, [] { confirmSolverSettings(); });
            confirm.start(200);
            window->mnuSolver_Click(0);
            confirm.stop();
            window->mnuSolver_Click(2);
        });
    }
    if (grossErrors) {
        QTimer::singleShot(300, window, [window, state] {
            calculate(window);
            if (state == QLatin1String("classification")) {
                window->mnuSolver_Click(menu::kCalcClassification);
                return;
            }
            if (state == QLatin1String("solvability")) {
                window->mnuSolver_Click(menu::kCalcSolvability);
                return;
            }
            if (state == QLatin1String("gross-errors"))
                return;
            // The picker's proposal is taken as Enter takes it.
            QTimer take;
            QObject::connect(&take, &QTimer::timeout, [] {
                QWidget* modal = QApplication::activeModalWidget();
                auto* list = modal && modal->objectName() == QLatin1String("frmSelec")
                                 ? modal->findChild<QWidget*>(QStringLiteral("lvwTag(0)"))
                                 : nullptr;
                if (!list)
                    return;
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(list, &enter);
            });
            if (state == QLatin1String("gross-error-report"))
                take.start(600);
            window->mnuSolver_Click(menu::kCalcGrossErrors);
        });
    }
    if (dataReview) {
        // Flowsheet > Data review > Brief: the listing stays open in the text
        // browser while the picture is taken.
        QTimer::singleShot(300, window, [window] { window->menuArray(QStringLiteral("mnuSystemData")).at(0)->trigger(); });
    }
    if (hover) {
        QTimer::singleShot(600, window, [window] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (flowsheet)
                RestPointerOnFirstItemInSight(flowsheet, gTask.Nodes.Count, nodeBox);
        });
    }
    if (values) {
        QTimer::singleShot(300, window, [window, state] {
            calculate(window);
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (!flowsheet)
                return;
            if (state.startsWith(QLatin1String("values-"))) {
                // What View values - Flowrates, or All (brief), switches on.
                gView.ShowValues = -1;
                gPermanentBubbles = -1;
                (state == QLatin1String("values-flowrates") ? gView.ShowFlows : gView.ShowAllBrief) = -1;
                flowsheet->redraw();
                return;
            }
            if (state == QLatin1String("hover-node")) {
                // The period's results stored in a new history as a user
                // stores them: the node's box shows the record read back.
                const int node = std::max(FirstConnectedNodeInSight(flowsheet), 1);
                storeCalculatedPeriod(window, node);
                flowsheet->redraw();
                const PixelRect r = nodeBox(node);
                movePointer(flowsheet, QPointF((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
                return;
            }
            // The label of the first stream.
            const int s = 1;
            movePointer(flowsheet, QPointF(ScreenX(gView, ValueAt(gLayout.StreamLabelX, s)),
                                           ScreenY(gView, ValueAt(gLayout.StreamLabelY, s))));
        });
    }
    if (nodeMove) {
        QTimer::singleShot(600, window, [window] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (!flowsheet)
                return;
            // Nodes > Move as its menu item sets it.
            gGuiMode = GuiModeNodes;
            gGuiAction = ActMove;
            ShowCommandPrompt();
            // The first stream whose label shows in the drawing.
            RestPointerOnFirstItemInSight(flowsheet, gTask.Streams.Count, [](int stream) {
                return GetStreamLabelRect(gView, gLayout, FlowsheetTextMeasurer(), stream, 0);
            });
        });
    }
    if (nodeEdit) {
        QTimer::singleShot(600, window, [window, state] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (!flowsheet)
                return;
            const bool placing = state == QLatin1String("node-new");
            // Nodes > Move/Resize as the menu runs it; Nodes > New as its
            // menu item sets it (the menu item waits for the node editor).
            if (placing) {
                gGuiMode = GuiModeNodes;
                gGuiAction = ActNew;
                ShowCommandPrompt();
            } else {
                window->mnuNodes_Click(1);
            }
            const int node = FirstConnectedNodeInSight(flowsheet);
            if (node == 0)
                return;
            const PixelRect r = GetNodeRect(gView, gLayout, node, 0);
            QPointF from((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            QPointF by(60, 90);
            if (state == QLatin1String("node-resize")) {
                from = QPointF(r.Right, r.Bottom);
                by = QPointF(110, 70);
            } else if (placing) {
                // Beside the node, on empty space.
                from = QPointF(r.Right + 40, r.Top);
                by = QPointF(120, 70);
            }
            pressPointer(flowsheet, from);
            for (int step = 1; step <= 4; ++step)
                dragPointer(flowsheet, from + by * step / 4);
            if (state == QLatin1String("node-moved")) {
                const QPointF to = from + by;
                QMouseEvent release(QEvent::MouseButtonRelease, to, flowsheet->mapToGlobal(to), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(flowsheet, &release);
            }
        });
    }
    if (screenState) {
        QTimer::singleShot(600, window, [window, state] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (!flowsheet)
                return;
            // A rectangle from above the first node, as wide as three of them.
            const PixelRect first = nodeBox(1);
            const QPointF from(first.Left - 10, first.Top - 10);
            const double w = std::max(3 * first.width(), 160 * gView.ScaleX);
            const QPointF to = from + QPointF(w, 0.75 * w);
            window->mnuSystemZoom_Click(state == QLatin1String("zoomed") ? 2 : 3);
            pressPointer(flowsheet, from);
            dragPointer(flowsheet, (from + to) / 2);
            dragPointer(flowsheet, to);
            QMouseEvent release(QEvent::MouseButtonRelease, to, flowsheet->mapToGlobal(to), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(flowsheet, &release);
            if (state == QLatin1String("block-drag")) {
                const PixelRect r = nodeBox(1);
                const QPointF grip((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                pressPointer(flowsheet, grip);
                dragPointer(flowsheet, grip + QPointF(60, 40));
                dragPointer(flowsheet, grip + QPointF(120, 80));
            }
        });
    }
    if (streamRoute) {
        QTimer::singleShot(600, window, [window] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            if (!flowsheet)
                return;
            const int a = FirstConnectedNodeInSight(flowsheet);
            if (a == 0)
                return;
            // The end: a node in sight below the start node and right of
            // its centre; the route leaves the start node's bottom edge and
            // turns twice on empty space towards the end node's top edge.
            const PixelRect ra = nodeBox(a);
            const double ax = (ra.Left + ra.Right) / 2;
            const QRectF drawing(QPointF(0, 0), QSizeF(flowsheet->image().size()));
            int b = 0;
            for (int n = 1; n <= gTask.Nodes.Count && b == 0; ++n) {
                const PixelRect r = nodeBox(n);
                if (n != a && r.Top > ra.Bottom + 20 && r.Left > ax + 40 && drawing.contains(QPointF(r.Right, r.Bottom)))
                    b = n;
            }
            const PixelRect rb = b > 0 ? nodeBox(b) : PixelRect{ax + 200, ra.Bottom + 150, ax + 300, ra.Bottom + 250};
            window->MenuItemClicked(QStringLiteral("mnuStreams"), 0);
            const auto click = [flowsheet](QPointF at) {
                pressPointer(flowsheet, at);
                QMouseEvent release(QEvent::MouseButtonRelease, at, flowsheet->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(flowsheet, &release);
            };
            const QPointF start(ax, ra.Bottom - 1);
            click(start);
            // Down to halfway between the nodes, right over the end node's
            // centre, and down to the band of its top edge.
            const QPointF first(ax, (ra.Bottom + rb.Top) / 2);
            const QPointF second((rb.Left + rb.Right) / 2, first.y());
            for (const QPointF& corner : {first, second}) {
                movePointer(flowsheet, corner);
                click(corner);
            }
            movePointer(flowsheet, QPointF(second.x(), (second.y() + rb.Top) / 2));
            movePointer(flowsheet, QPointF(second.x(), rb.Top + 1));
        });
    }
    if (tracking) {
        // Flowsheet > Tracking components after a run, the second component
        // chosen: the panel floats over the pale green flowsheet.
        QTimer::singleShot(300, window, [window] {
            calculate(window);
            window->mnuSystem_Click(16);
            if (ComponentTrackingPanel* panel = window->trackingPanel(); panel && panel->buttonCount() > 1)
                panel->button(1)->click();
        });
    }
    if (layoutDialog) {
        // Flowsheet > Layout: the dialog over the working area with the
        // coarse grid of the normal screens; it stays open for the picture.
        QTimer::singleShot(300, window, [window] { window->MenuItemClicked(QStringLiteral("mnuSystem"), 4); });
    }
    if (languageState) {
        // Program > Language; in the dialog, Charset & font or Help.
        QTimer::singleShot(300, window, [window, state] {
            if (state != QLatin1String("language-dialog")) {
                QTimer::singleShot(500, [state] {
                    QWidget* dialog = QApplication::activeModalWidget();
                    if (!dialog || dialog->objectName() != QLatin1String("frmLang"))
                        return;
                    const int button = state == QLatin1String("charset-dialog") ? 1 : 2;
                    if (auto* b = dialog->findChild<QPushButton*>(QStringLiteral("cmdButton(%1)").arg(button)))
                        b->click();
                });
            }
            window->menuArray(QStringLiteral("mnuProgram")).at(1)->trigger();
        });
    }
    if (steam) {
        // The calculator opens on H2O(T,P): a temperature and a pressure in
        // the task's units (C and bar) of compressed water, whose phase word
        // shows in blue.
        QTimer::singleShot(300, window, [window] {
            QTimer::singleShot(500, [] {
                TypeIntoModalForm("frmH2O", {{"txtT", QStringLiteral("80")}, {"txtP", QStringLiteral("10")}});
            });
            window->menuArray(QStringLiteral("mnuAccessories")).at(11)->trigger();
        });
    }
    if (documents)
        QTimer::singleShot(300, window, [window] { window->menuArray(QStringLiteral("mnuProgram")).at(4)->trigger(); });
    if (sourceEditor)
        QTimer::singleShot(300, window,
                           [window] { window->menuArray(QStringLiteral("mnuProgramAdmin")).at(1)->trigger(); });
    if (nodeBalance) {
        QTimer::singleShot(300, window, [window, exchangerBalance] {
            calculate(window);
            const int node = gTask.HeatNodes.Count > 0 ? gTask.HeatNodes.Node.value(1, 1) : 1;
            gBalanceViewChoice.DataChoice = -1;
            if (auto* sheet = window->findChild<FlowsheetWidget*>())
                OpenItemWindow(*sheet, ActBalance, exchangerBalance ? 3 : 2, exchangerBalance ? 1 : node);
        });
    }
    if (firstLogin) {
        // Program > Register; the login is typed as a new user reads it from
        // the README and confirmed, and the forced change stays open.
        QTimer::singleShot(300, window, [window] {
            QTimer::singleShot(500, [] {
                QWidget* dialog = TypeIntoModalForm(
                    "frmPass", {{"txtName", QLatin1String(kAdministratorId)}, {"txtPass", gAdministratorInitialPassword}});
                if (auto* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")) : nullptr)
                    ok->click();
            });
            window->menuArray(QStringLiteral("mnuProgram")).at(0)->trigger();
        });
    }
    if (streamEditor) {
        QTimer::singleShot(300, window, [window] {
            auto* flowsheet = window->findChild<FlowsheetWidget*>();
            int stream = 1;
            while (stream <= gTask.Streams.Count && ValueAt(gTask.Energy, stream) == 1)
                ++stream;
            if (!flowsheet || stream > gTask.Streams.Count)
                return;
            // A new flow typed into the flow row's measured value.
            QTimer::singleShot(500, [] {
                QWidget* editor = QApplication::activeModalWidget();
                auto* grid = editor && editor->objectName() == QLatin1String("frmStrm")
                                 ? editor->findChild<QTableView*>(QStringLiteral("grdRate"))
                                 : nullptr;
                if (!grid)
                    return;
                grid->setFocus();
                const QModelIndex cell = grid->model()->index(0, 3);
                grid->setCurrentIndex(cell);
                grid->model()->setData(cell, QStringLiteral("61.5"));
            });
            window->MenuItemClicked(QStringLiteral("mnuStreams"), 6);
            const PixelRect r = CurrentHitScene(FlowsheetTextMeasurer()).StreamLabelRect(stream);
            const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            pressPointer(flowsheet, at);
            QMouseEvent release(QEvent::MouseButtonRelease, at, flowsheet->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(flowsheet, &release);
        });
    }
    if (printPreview)
        QTimer::singleShot(300, window, [window] { window->menuArray(QStringLiteral("mnuSystemPrint")).at(1)->trigger(); });
    if (variantView)
        QTimer::singleShot(300, window, [window] { showVariantView(window); });
    if (variantsDialog)
        QTimer::singleShot(300, window, [window] { showVariantsDialog(window); });
    if (epanet) {
        // Calculation > EPANET network on the water-network example: the
        // solver's message over the flowsheet, or (once that is answered)
        // the report it wrote.
        QTimer::singleShot(300, window, [window, state] {
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&answer] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal->objectName() == QLatin1String("frmBrow"))
                    answer.stop();
                else if (modal)
                    modal->close();
            });
            if (state == QLatin1String("epanet-report"))
                answer.start(1500);
            window->mnuSolver_Click(menu::kCalcEpanet);
        });
    }
    if (simulationPicker)
        QTimer::singleShot(300, window, [window] { window->mnuSolver_Click(menu::kCalcSimulation); });
    int status = 1;
    QTimer::singleShot(calculated || epanet || values || grossErrors || tracking || nodeBalance ? 4000
                       : languageState || steam || documents || sourceEditor || firstLogin || streamEditor
                               || printPreview
                           ? 2500
                           : 1200,
                       &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        status = shot.save(output) ? 0 : 1;
        if (status != 0)
            std::fprintf(stderr, "voran_screens: cannot write %s\n", argv[2]);
        QApplication::exit(status);
    });
    app.exec();
    // The value boxes may have opened the components database; it is closed
    // while Qt's database connections still exist, as the program's own
    // ending does.
    CloseComponentsDatabase();
    return status;
}
