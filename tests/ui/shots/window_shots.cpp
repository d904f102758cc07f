// Saves a PNG of each window state in the table below, for a person to look
// at: run under a virtual display by scripts/window-shots.sh. Each window
// adds its states here.
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/number_formats.h"
#include "core/task/grid_data.h"
#include "core/task/task_edits.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "exchange/source_connections.h"
#include "properties/ui/heat_transfer_unit_dialog.h"
#include "properties/ui/property_call_dialogs.h"
#include "solver/variable_rows.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "startup/subsystem_services.h"
#include "taskfile/ude_draft.h"
#include "ui/editors/chemical_fixture.h"
#include "ui/editors/components/component_editor.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/exchanger/exchanger_editor.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/heatfunctions/heat_function_editor.h"
#include "ui/editors/node/node_editor.h"
#include "ui/editors/node/node_group_editor.h"
#include "ui/editors/reactions/reaction_editor.h"
#include "ui/editors/stream/stream_editor.h"
#include "ui/editors/tables/text_revision_editor.h"
#include "ui/editors/tables/value_table_editor.h"
#include "ui/editors/units/task_units_dialog.h"
#include "ui/editors/variable_list_editor.h"
#include "ui/equations/item_picker.h"
#include "ui/equations/multi_item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/concentration_limit_dialog.h"
#include "ui/equations/ude/user_equation_editor.h"
#include "ui/equations/wizards/heat_transfer_wizard.h"
#include "ui/equations/wizards/instrument_average_wizard.h"
#include "ui/equations/wizards/turbine_wizards.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QPainter>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

using namespace voran;

namespace {

struct Shot {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> build;
};

// The composition grid of a stream scrolled to the right: component and
// description stay in view, the type and pre-processing columns show their
// pick buttons.
std::unique_ptr<QWidget> ConcentrationGridScrolled()
{
    const char* rows[][5] = {
        {"CH4", "Methane", "M", "92.5", "2%"},      {"C2H6", "Ethane", "M", "3.8", "0.2"},
        {"C3H8", "Propane", "N", "1.1", ""},         {"N2", "Nitrogen", "F", "2.1", ""},
        {"CO2", "Carbon dioxide", "M", "0.5", "5%"},
    };
    gGridData = StringTable(4, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            gGridData(r, c) = QString::fromLatin1(rows[r][c]);
    gGridData(0, 5) = QStringLiteral("UF1");
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Stream FEED"));
    auto* layout = new QVBoxLayout(window.get());
    auto* grid = new EditorGrid(window.get());
    grid->setObjectName(QStringLiteral("grdConc"));
    grid->setTable(&gGridData);
    DescGridColumns(grid, gGridData, GridKind::Concentrations, 6);
    const char* captions[] = {"Component", "Description", "Type", "Measured value [%]", "Max. error", "Pre-processing"};
    for (int c = 0; c < 6; ++c)
        grid->setColumnCaption(c, QLatin1String(captions[c]));
    grid->setColumnWidthTwips(5, 1500);
    grid->setColumnButton(2, true);
    grid->setColumnButton(5, true);
    grid->setColumnLocked(5, true);
    grid->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid);
    grid->setFixedWidth(560);
    ResizeGridToRows(grid, gGridData, GridKind::Concentrations);
    window->show();
    QApplication::processEvents();
    grid->setFocus();
    grid->setCurrentCell(1, 3);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    return window;
}

// The language texts loaded and an empty task.
void StartWithTexts()
{
    static QTemporaryDir texts;
    const QString database = texts.filePath(QStringLiteral("VORAN.DB"));
    EnsureLanguageDatabase(database);
    LoadTexts(database);
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
}

// The item picker for "T~" over a task's temperatures: the "<...>" row sorts
// between the digit-led and the letter-led names, a blank row ends the list,
// and the caller's current temperature is preselected.
std::unique_ptr<QWidget> PickerTemperaturesOrOther()
{
    StartWithTexts();
    const char* temperatures[][2] = {
        {"T1", "Feed water before the economiser"}, {"T2", "Feed water after the economiser"},
        {"T3", "Live steam"},                       {"T4", "Exhaust steam"},
        {"1TC", "Cooling water inlet"},             {"TCW2", "Cooling water outlet"},
        {"Tamb", "Ambient air"},
    };
    VariableList& t = gTask.Temperatures;
    t.Count = 7;
    ResizeModelArrays();
    for (int i = 1; i <= t.Count; ++i) {
        t.Name[i] = QString::fromLatin1(temperatures[i - 1][0]);
        t.Description[i] = QString::fromLatin1(temperatures[i - 1][1]);
        t.Type[i] = i % 3 == 0 ? QStringLiteral("N") : QStringLiteral("M");
    }
    gSelection = SelectionRequest {};
    gSelection.Code = ParsePickCode(QStringLiteral("T~"));
    gSelection.Id = QStringLiteral("t3");
    auto form = std::make_unique<frmSelec>();
    form->load();
    return form;
}

// A task editor as it stands once loaded: the picture is taken while the
// modal editor runs, then the editor is left without a change.
std::unique_ptr<QWidget> EditorPicture(EditorDialog& editor)
{
    auto picture = std::make_unique<QLabel>();
    test::RunEditor(editor, [&editor, &picture] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        picture->setPixmap(editor.grab());
        picture->setWindowTitle(editor.windowTitle());
        editor.reject();
    });
    picture->adjustSize();
    return picture;
}

void UseShippedTexts()
{
    static QTemporaryDir texts;
    const QString database = texts.filePath(QStringLiteral("VORAN.DB"));
    EnsureLanguageDatabase(database);
    LoadTexts(database);
}

// The task units dialog of a task on mass balance in T/H, kPa and degrees
// Celsius, every unit list with its unit chosen.
std::unique_ptr<QWidget> UnitsDialog()
{
    UseShippedTexts();
    test::BuildUnitsTask();
    gEdit = EditContext {};
    frmUnits form;
    return EditorPicture(form);
}

// The heat exchanger editor: a heat function on the hot side, liquid water
// on the cold side.
std::unique_ptr<QWidget> ExchangerEditor()
{
    UseShippedTexts();
    test::BuildExchangerTask();
    gEdit = EditContext {};
    gEdit.Kind = 3;
    gEdit.Index = 1;
    gEdit.CaptionPrefix = QStringLiteral("E1");
    gEdit.Mode = 4;
    frmExch form;
    return EditorPicture(form);
}

// The node editor on a node that is a heat node and a reaction node: its
// stream grid and its reaction list filled.
std::unique_ptr<QWidget> NodeEditor()
{
    UseShippedTexts();
    test::BuildNodeTask();
    AddReactionToReactor(1, 1);
    gEdit = EditContext {};
    gEdit.Kind = 2;
    gEdit.Index = 1;
    gEdit.CaptionPrefix = QStringLiteral("N1");
    gEdit.Description = QStringLiteral("Mixer");
    gEdit.Mode = 2;
    frmNode form;
    return EditorPicture(form);
}

// The heat and reaction node editor on one of its pages.
std::unique_ptr<QWidget> NodeParametersEditor(int page)
{
    UseShippedTexts();
    test::BuildNodeTask();
    gEdit = EditContext {};
    gEdit.Kind = page;
    gEdit.GridKind = page == 0 ? QStringLiteral("HNODE") : QStringLiteral("RNODE");
    frmNode2 form;
    return EditorPicture(form);
}

// The stream editor on one stream of the stream task, as the flowsheet's
// Parameters command opens it.
std::unique_ptr<QWidget> StreamEditorOn(int stream)
{
    UseShippedTexts();
    test::BuildStreamTask();
    const VariableList& s = gTask.Streams;
    gEdit = EditContext {};
    gEdit.CaptionPrefix = s.Name[stream];
    gEdit.Status = s.Type[stream];
    gEdit.Measurement = QString::number(s.MeasuredValue[stream]);
    gEdit.Tolerance = FormatTolerance(gEdit.Status, s.MaxError[stream]);
    gEdit.FromNode = gTask.Nodes.Id.value(gTask.FromNode[stream]);
    gEdit.ToNode = gTask.Nodes.Id.value(gTask.ToNode[stream]);
    gEdit.Index = stream;
    gEdit.Mode = 3;
    frmStrm form;
    return EditorPicture(form);
}

// The value tables editor on the opening stocks that a balancing period
// lacks: the stock companions of the tank S4 and of the silo, the tank's row
// current and described in the status bar.
std::unique_ptr<QWidget> ValueTableStocks()
{
    UseShippedTexts();
    test::BuildStreamTask();
    TaskModel& t = gTask;
    t.BalanceEnd = QStringLiteral("01.03.2024 07:00");
    const int first = t.Streams.Count + 1;
    t.Streams.Count += 3;
    ResizeModelArrays();
    const char* streams[][3] = {{"SILO", "Lime silo", ""},
                                {"S4&PZ", "Opening stock of the tank S4", "OPC: TANK4.LEVEL*2.35"},
                                {"SILO&PZ", "Opening stock of the lime silo", "OPC: SILO.WEIGHT"}};
    for (int i = 0; i < 3; ++i) {
        const int s = first + i;
        t.Streams.Name[s] = QLatin1String(streams[i][0]);
        t.Streams.Description[s] = QLatin1String(streams[i][1]);
        t.Streams.Source[s] = QLatin1String(streams[i][2]);
        t.Streams.Type[s] = QStringLiteral("M");
        t.Streams.MaxError[s] = 0.5;
        t.Stock[s] = 1;
        t.Master[s] = s;
    }
    StringTable table;
    AppendUnmeasuredRow(Kind::S, first + 1, 0, table, true);
    AppendUnmeasuredRow(Kind::S, first + 2, 0, table, true);
    // As the run leaves them: the tank's stock found in the data sources at
    // the start of the period, the silo's found nowhere.
    table(0, 4) = QStringLiteral("412.5");
    table(0, 2) = QStringLiteral("T  [") + GetText(1801) + QLatin1Char(']');
    table(1, 4) = QString();
    table(1, 2) = GetText(1803) + QStringLiteral("  [T]");
    gGridData = table;
    gEdit = EditContext {};
    gEdit.GridKind = QStringLiteral("STOCK");
    frmEdit form;
    return EditorPicture(form);
}

// The text revision of the nodes of the node task, sorted by identifier.
std::unique_ptr<QWidget> TextRevisionNodes()
{
    UseShippedTexts();
    test::BuildNodeTask();
    gEdit = EditContext {};
    gEdit.GridKind = QStringLiteral("N");
    frmEdit2 form;
    return EditorPicture(form);
}

// A hydraulic stream: pipe and pump grids, two pumps with a = 5 give the head "P =  5 ".
std::unique_ptr<QWidget> StreamEditorHydraulic()
{
    return StreamEditorOn(2);
}

// A material stream with its own composition.
std::unique_ptr<QWidget> StreamEditorMaterial()
{
    return StreamEditorOn(1);
}

// An energy stream: the flow row alone.
std::unique_ptr<QWidget> StreamEditorEnergy()
{
    return StreamEditorOn(3);
}

// A stock stream: composition, model and density without the equation option.
std::unique_ptr<QWidget> StreamEditorStock()
{
    return StreamEditorOn(4);
}

// A material stream made dependent: the box proposes a master, the master
// button picks another; the concentration grid shows the master's
// composition, locked.
std::unique_ptr<QWidget> StreamEditorMadeDependent()
{
    UseShippedTexts();
    test::BuildStreamTask();
    gTask.Master[5] = 5;
    gTask.DependantCount[1] = 0;
    gTask.Components.ConcType(2, 1) = QStringLiteral("M");
    gTask.Components.ConcMeasured(2, 1) = 30;
    gTask.Components.ConcMaxError(2, 1) = 0.5;
    gTask.Components.ConcType(2, 2) = QStringLiteral("F");
    gTask.Components.ConcMeasured(2, 2) = 70;
    gEdit = EditContext {};
    gEdit.CaptionPrefix = QStringLiteral("S5");
    gEdit.Status = QStringLiteral("F");
    gEdit.Measurement = QStringLiteral("0");
    gEdit.FromNode = QStringLiteral("N1");
    gEdit.ToNode = QStringLiteral("N3");
    gEdit.Index = 5;
    gEdit.Mode = 3;
    auto* service = new RecordingMessageService;
    service->onModal(QStringLiteral("frmSelec"), [] {
        gSelection.Id = QStringLiteral("S2");
        gCancelled = false;
    });
    std::unique_ptr<MessageService> kept = installMessageService(std::unique_ptr<MessageService>(service));
    frmStrm form;
    auto picture = std::make_unique<QLabel>();
    test::RunEditor(form, [&form, &picture] {
        form.findChild<QCheckBox*>(QStringLiteral("chkDepend"))->click();
        form.findChild<QPushButton*>(QStringLiteral("cmdMaster"))->click();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        picture->setPixmap(form.grab());
        picture->setWindowTitle(form.windowTitle());
        form.hide();
    });
    installMessageService(std::move(kept));
    picture->adjustSize();
    return picture;
}

// A material stream whose diameter of 0 OK refuses: the form as it stays
// open, focus on the diameter, with the message it showed drawn below it.
std::unique_ptr<QWidget> StreamEditorRefused()
{
    UseShippedTexts();
    test::BuildStreamTask();
    gTask.Diameter[1].Value = 0.5;
    const VariableList& s = gTask.Streams;
    gEdit = EditContext {};
    gEdit.CaptionPrefix = s.Name[1];
    gEdit.Status = s.Type[1];
    gEdit.Measurement = QString::number(s.MeasuredValue[1]);
    gEdit.Tolerance = FormatTolerance(gEdit.Status, s.MaxError[1]);
    gEdit.FromNode = gTask.Nodes.Id.value(gTask.FromNode[1]);
    gEdit.ToNode = gTask.Nodes.Id.value(gTask.ToNode[1]);
    gEdit.Index = 1;
    gEdit.Mode = 3;
    auto* service = new RecordingMessageService;
    std::unique_ptr<MessageService> kept = installMessageService(std::unique_ptr<MessageService>(service));
    frmStrm form;
    auto picture = std::make_unique<QLabel>();
    test::RunEditor(form, [&form, &picture, service] {
        form.findChild<QLineEdit*>(QStringLiteral("txtDiam"))->setText(QStringLiteral("0"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QPixmap body = form.grab();
        const QWidget* focus = form.focusWidget();
        const QString said = service->shown.empty()
            ? QStringLiteral("(no message)")
            : service->shown.back().title + QStringLiteral(" | ") + service->shown.back().text;
        const QString text = said + QStringLiteral("\nfocus: ") + (focus ? focus->objectName() : QString());
        const int strip = 56;
        QPixmap page(body.width(), body.height() + strip);
        page.fill(QColor(0xff, 0xf4, 0xd6));
        QPainter painter(&page);
        painter.drawPixmap(0, 0, body);
        painter.drawText(QRect(8, body.height() + 4, body.width() - 16, strip - 8), Qt::AlignLeft | Qt::AlignTop,
                         text);
        painter.end();
        picture->setPixmap(page);
        picture->setWindowTitle(form.windowTitle());
        form.hide();
    });
    installMessageService(std::move(kept));
    picture->adjustSize();
    return picture;
}

// The component editor on its composition page: a natural gas with
// variables on two of its members and a higher heating value, beside a
// compound and a coal.
std::unique_ptr<QWidget> ComponentEditorComposition()
{
    UseShippedTexts();
    test::MakeChemicalDatabase();
    test::TaskWithComponents({"Natural gas", "Methane", "Coal"});
    TaskModel& t = gTask;
    t.Components.Name[1] = QStringLiteral("NG");
    t.Components.Description[1] = QStringLiteral("Natural gas to the burners");
    t.Components.Name[2] = QStringLiteral("CH4");
    t.Components.Description[2] = QStringLiteral("Methane");
    t.Components.Name[3] = QStringLiteral("COAL");
    t.Components.Description[3] = QStringLiteral("Hard coal");
    t.Auxiliaries.Name[1] = QStringLiteral("XCH4");
    t.Auxiliaries.Name[2] = QStringLiteral("XN2");
    t.Auxiliaries.Name[3] = QStringLiteral("HHVNG");
    t.Components.CompositionCount[1] = -2;
    ResizeModelArrays();
    t.Components.CompositionName(1, 1) = QStringLiteral("Methane");
    t.Components.CompositionAmount(1, 1) = QStringLiteral("[V<1>]");
    t.Components.CompositionName(1, 2) = QStringLiteral("Nitrogen");
    t.Components.CompositionAmount(1, 2) = QStringLiteral("[V<2>]");
    t.Components.HeatingValue[1] = QStringLiteral("+[V<3>]");
    gEdit = EditContext {};
    frmComp form;
    auto picture = std::make_unique<QLabel>();
    test::RunEditor(form, [&form, &picture] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QTest::mouseClick(form.grdComp2()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        form.grdComp2()->setCurrentCell(1, 2);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        picture->setPixmap(form.grab());
        picture->setWindowTitle(form.windowTitle());
        form.reject();
    });
    picture->adjustSize();
    test::DropChemicalDatabase();
    return picture;
}

// The reaction editor on a mass balance over five bound components: the
// coefficients of the hydrogen combustion as amounts, or after the
// conversion of amounts into masses, with the heat below.
std::unique_ptr<QWidget> ReactionEditor(bool converted)
{
    UseShippedTexts();
    test::MakeChemicalDatabase();
    {
        Db db;
        CheckComponentsDatabase(db);
        ExecuteDML(db, QStringLiteral("INSERT INTO CHEMCOMP (COUNT,NAME,CAS,TYPE,USER_DEF) VALUES(13,'Hydrogen','1333-74-0',0,0)"), true);
        ExecuteDML(db, QStringLiteral("INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(13,3,2)"), true);
        CloseObject(db);
    }
    test::TaskWithComponents({"Hydrogen", "Oxygen", "Water", "Methane", "Carbon dioxide"});
    TaskModel& t = gTask;
    t.BalanceBasis = 0;
    t.Units.Energy = QStringLiteral("KJ");
    const char* names[][2] = {{"H2", "Hydrogen"}, {"O2", "Oxygen"}, {"H2O", "Water"}, {"CH4", "Methane"},
                              {"CO2", "Carbon dioxide"}};
    for (int j = 1; j <= 5; ++j) {
        t.Components.Name[j] = QLatin1String(names[j - 1][0]);
        t.Components.Description[j] = QLatin1String(names[j - 1][1]);
    }
    t.Auxiliaries.Name[1] = QStringLiteral("XO2");
    t.Auxiliaries.Name[2] = QStringLiteral("HCOMB");
    t.Reactions.Count = 2;
    ResizeModelArrays();
    t.Reactions.Name[1] = QStringLiteral("H2BURN");
    t.Reactions.Description[1] = QStringLiteral("Hydrogen combustion");
    t.Reactions.Name[2] = QStringLiteral("CH4BURN");
    t.Reactions.Description[2] = QStringLiteral("Methane combustion");
    const double coefficients[2][5] = {{2, 1, -2, 0, 0}, {0, 2, -2, 1, -1}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 5; ++j)
            t.Reactions.Coef(i, j) = coefficients[i - 1][j - 1];
    t.Reactions.Heat[1] = 483640;
    t.Reactions.HeatVar[2] = 2;
    t.Reactions.CoefVar(2, 2) = 1;
    gEdit = EditContext {};
    gEdit.Kind = 1;
    gEdit.GridKind = QStringLiteral("R");
    frmReac form;
    auto picture = std::make_unique<QLabel>();
    test::RunEditor(form, [&form, &picture, converted] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (converted)
            form.findChild<QPushButton*>(QStringLiteral("cmdCalc"))->click();
        form.grdReac2()->setCurrentCell(2, 1);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        picture->setPixmap(form.grab());
        picture->setWindowTitle(form.windowTitle());
        form.hide();
    });
    picture->adjustSize();
    test::DropChemicalDatabase();
    return picture;
}

// The heat function editor on a function of form 1 with its enthalpy at 0 C.
std::unique_ptr<QWidget> HeatFunctionEditor()
{
    UseShippedTexts();
    test::BuildExchangerTask();
    TaskModel& t = gTask;
    t.Units.Energy = QStringLiteral("KJ");
    t.HeatFunctions.Count = 3;
    t.Auxiliaries.Count = 1;
    ResizeModelArrays();
    t.Auxiliaries.Name[1] = QStringLiteral("SGOIL");
    const char* names[][2] = {{"F1", "Thermal oil"}, {"CRUDE", "Crude oil, liquid"}, {"RESID", "Vacuum residue"}};
    const double coefficients[3][5] = {{1, 1.62, 0.0034, 0, 12.5}, {2, 0.87, 11.8, 0, 0}, {3, 0.98, 11.2, 0, 0}};
    for (int f = 1; f <= 3; ++f) {
        t.HeatFunctions.Name[f] = QLatin1String(names[f - 1][0]);
        t.HeatFunctions.Description[f] = QLatin1String(names[f - 1][1]);
        for (int k = 0; k <= 4; ++k)
            t.HeatFunctions.Coef(f, k) = coefficients[f - 1][k];
    }
    gEdit = EditContext {};
    frmFunc form;
    return EditorPicture(form);
}

// The temperature list with the fixed temperatures hidden: the count label
// names the types still shown.
std::unique_ptr<QWidget> ListTemperaturesFixedHidden()
{
    StartWithTexts();
    gTask.Units.Temperature = QStringLiteral("C");
    const struct {
        const char* name;
        const char* description;
        const char* type;
        double value;
        double error;
    } temperatures[] = {
        {"TFW1", "Feed water before the economiser", "M", 104.5, 1.5},
        {"TFW2", "Feed water after the economiser", "M", 187.25, -2},
        {"TLS", "Live steam", "M", 535, 3},
        {"TEX", "Exhaust steam", "N", 41.2, 0},
        {"TAMB", "Ambient air", "F", 15, 0},
        {"TCW1", "Cooling water inlet", "M", 18.4, 0.5},
        {"TCW2", "Cooling water outlet", "N", 27.9, 0},
        {"TREF", "Reference temperature", "F", 25, 0},
    };
    VariableList& t = gTask.Temperatures;
    t.Count = 8;
    ResizeModelArrays();
    for (int i = 1; i <= t.Count; ++i) {
        const auto& row = temperatures[i - 1];
        t.Name[i] = QString::fromLatin1(row.name);
        t.Description[i] = QString::fromLatin1(row.description);
        t.Type[i] = QString::fromLatin1(row.type);
        t.MeasuredValue[i] = row.value;
        t.MaxError[i] = row.error;
    }
    gEdit = EditContext {};
    gEdit.GridKind = QStringLiteral("T");
    auto form = std::make_unique<frmList>();
    form->load();
    form->show();
    QApplication::processEvents();
    form->findChild<QCheckBox*>(QStringLiteral("chkHide_1"))->click();
    return form;
}

// The model equations of the exchanger task: the list, the second equation
// in the entry with its text in display form, and " = 0" beside it.
std::unique_ptr<QWidget> UserEquationsModel()
{
    UseShippedTexts();
    test::BuildExchangerTask();
    const char* equations[][3] = {
        {"DUTY", "Heat duty of E1 from the hot side", "[S<1>]*([T<1>]-[T<2>])*4.19-[S<3>]"},
        {"FLOWRATIO", "Cooling water to product ratio", "[S<2>]-12.5*[S<1>]"},
        {"LOSS", "Heat loss to the ambient", "[S<3>]*0.02-([T<3>]-[T<4>])*0.15"},
        {"UDE4", "", "[S<1>]+[S<2>]-[S<3>]"},
    };
    for (const auto& e : equations) {
        int index = 0;
        AddUserEquation(QLatin1String(e[0]), QLatin1String(e[1]), QLatin1String(e[2]), kEquationBalance, index);
    }
    gTask.Equations.Kind[gTask.Equations.Count] = kEquationBalanceUnused;
    gEdit = EditContext {};
    gEdit.Kind = 1;
    auto form = std::make_unique<frmUDE>();
    form->load();
    form->show();
    QApplication::processEvents();
    form->findChild<QListWidget*>(QStringLiteral("lstEquation"))->setCurrentRow(1);
    return form;
}

// A new model equation composed with the token panel: a heat flow, the
// area and an LMTD reference of the four temperatures, inserted at the caret.
std::unique_ptr<QWidget> UserEquationsLmtd()
{
    auto form = UserEquationsModel();
    auto* ude = static_cast<frmUDE*>(form.get());
    ude->cmdAdd_Click();
    for (const char* token : {"[S<S3>]", "-", "[S<S1>]", "/", "(", "12.5", "*", "[LMTD2<T1:T2:T3:T4:0>]", ")"})
        ude->Code_Append(QLatin1String(token));
    return form;
}

// A property-call dialog of the equation editor after its pick buttons
// were clicked in turn, the picker answering each with the next text.
std::unique_ptr<QWidget> PropertyCall(PropertyCallKind kind, const QString& pickKind, QStringList answers,
                                      std::initializer_list<const char*> buttons)
{
    gUdeDraft = UdeDraft {};
    gUdeDraft.Name[0] = pickKind;
    auto form = std::make_unique<frmPropertyCall>(kind);
    auto* service = new RecordingMessageService;
    service->onModal(QStringLiteral("frmSelec"), [answers]() mutable {
        gSelection.Id = answers.takeFirst();
        gCancelled = false;
    });
    std::unique_ptr<MessageService> kept = installMessageService(std::unique_ptr<MessageService>(service));
    for (const char* b : buttons)
        form->findChild<QPushButton*>(QLatin1String(b))->click();
    installMessageService(std::move(kept));
    return form;
}

// The density dialog: water by temperature and pressure, the optional
// wetness still empty.
std::unique_ptr<QWidget> DensityCall()
{
    StartWithTexts();
    test::BuildExchangerTask();
    return PropertyCall(PropertyCallKind::Density, QStringLiteral("PM"),
                        {"H2O(T,P)", gTask.Temperatures.Name[1], gTask.Pressures.Name[1]}, {"cmdF", "cmdT", "cmdP"});
}

// The enthalpy dialog with the ideal gas by temperature picked: the stream
// row shows, only the temperature is asked.
std::unique_ptr<QWidget> EnthalpyCall()
{
    StartWithTexts();
    test::BuildExchangerTask();
    return PropertyCall(PropertyCallKind::Enthalpy, QStringLiteral("EM"), {"IG(T)", gTask.Streams.Name[1]},
                        {"cmdF", "cmdMF"});
}

// The limit dialog of a concentration constraint, a maximum being typed.
std::unique_ptr<QWidget> ConcentrationLimit()
{
    StartWithTexts();
    gSelection = SelectionRequest {};
    gSelection.Id = QStringLiteral("FEED");
    gSelection.Component = QStringLiteral("NACL");
    auto form = std::make_unique<frmCLimit>();
    form->option(1)->setChecked(true);
    gSelection.ItemIndex = 1;
    form->limitBox(1)->setEditText(QStringLiteral("2.5"));
    return form;
}

// The multi-selection list of the measured temperatures, two of them ticked.
std::unique_ptr<QWidget> MultiSelectionTemperatures()
{
    StartWithTexts();
    test::BuildExchangerTask();
    gSelection = SelectionRequest {};
    gSelection.Code = ParsePickCode(QStringLiteral("T"));
    auto form = std::make_unique<frmSelec2>();
    form->load();
    for (int i = 0; i < form->list()->count() && i < 2; ++i)
        form->list()->item(i)->setCheckState(Qt::Checked);
    return form;
}

// The heat-transfer coefficient unit dialog opened on W/M^2/K: the four lists
// show joule, second, metre and kelvin and the box the unit per second.
std::unique_ptr<QWidget> HtcUnits()
{
    StartWithTexts();
    gSelection = SelectionRequest {};
    gSelection.Id = QStringLiteral("W/M^2/K");
    return std::make_unique<frmHTC>();
}

// The heat-transfer coefficient wizard on the heat stream Q1 between the
// heat nodes HX1 and HX2, its schema filled: one stream and its temperature
// on each side, the area, the passes and the HTC variable.
std::unique_ptr<QWidget> HeatTransferWizard()
{
    StartWithTexts();
    test::BuildWizardTask();
    gWizardStreamName = QStringLiteral("Q1");
    gWizardStream = 5;
    gUdeDraft = UdeDraft {};
    gUdeDraft.Name[1] = QStringLiteral("HTCQ1");
    auto form = std::make_unique<frmHTC2>();
    form->findChild<QLineEdit*>(QStringLiteral("txtArea"))->setText(QStringLiteral("120.5"));
    form->findChild<QLineEdit*>(QStringLiteral("txtHTC"))->setText(QStringLiteral("HTC1"));
    return form;
}

// The turbine efficiency wizard on the node TURB of the model page, its
// input and output streams chosen.
std::unique_ptr<QWidget> TurbineWizard()
{
    StartWithTexts();
    test::BuildWizardTask();
    gWizardNodeName = QStringLiteral("TURB");
    gWizardHeatNode = FindHeatNodeByNode(gWizardNodeName);
    gEdit = EditContext {};
    gEdit.Kind = 1;
    gUdeDraft = UdeDraft {};
    gUdeDraft.Name[0] = QStringLiteral("TURB1&E");
    auto form = std::make_unique<frmTurbine>(false);
    for (QComboBox* box : {form->input(0), form->output(0)}) {
        box->setCurrentIndex(0);
        emit box->activated(0);
    }
    form->findChild<QLineEdit*>(QStringLiteral("txtEffic"))->setText(QStringLiteral("ETA1"));
    return form;
}

// The text source READINGS, as registered: the file VAL.TXT of its folder
// holds a column of tags and one of their values. The pickers list its tags,
// and the values of the ticked ones, as the program reads them from the file
// (a text file gives no units).
QString UseTextSource()
{
    static QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("VAL.TXT")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("TAG;VALUE\nTI101;181.2744\nTI102;180.96\nTI103.PV;179.8\nPI201;12.45\nFI301;52.3\n");
    file.close();
    ResetSourceTables();
    ResetTagCache();
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& source = gSources[gSources.Count];
    source.ID = QStringLiteral("READINGS");
    source.SRC = source_kind::kText;
    source.CNN = folder.path() + QLatin1Char('/');
    source.VTAB = QStringLiteral("VAL");
    source.TCOL = QStringLiteral("TAG");
    source.DCOL = QStringLiteral("DATUM");
    source.VCOL = QStringLiteral("VALUE");
    registerPickerForms();
    return source.ID;
}

std::unique_ptr<QWidget> TagSelection()
{
    StartWithTexts();
    test::BuildWizardTask();
    const QString source = UseTextSource();
    gSelection = SelectionRequest {};
    gSelection.Code = ParsePickCode(QStringLiteral("MTAG"));
    gSelection.Id = source;
    auto form = std::make_unique<frmSelec2>();
    if (form->load())
        for (int line : {0, 1})
            form->list()->item(line)->setCheckState(Qt::Checked);
    return form;
}

// The several-instruments wizard with source, tags, units, error and last
// value chosen through the picker and the tag list.
std::unique_ptr<QWidget> InstrumentsWizard()
{
    StartWithTexts();
    test::BuildWizardTask();
    const QString source = UseTextSource();
    gUdeDraft = UdeDraft {};
    auto* service = new RecordingMessageService;
    service->onModal(QStringLiteral("frmSelec"), [source] {
        gSelection.Id = PickCodeText(gSelection.Code) == QLatin1String("LV") ? QStringLiteral("L") : source;
        gCancelled = false;
    });
    service->onModal(QStringLiteral("frmSelec2"), [] {
        frmSelec2 list;
        if (!list.load())
            return;
        for (int line : {0, 1, 2})
            list.list()->item(line)->setCheckState(Qt::Checked);
        list.cmdOK_Click();
    });
    std::unique_ptr<MessageService> kept = installMessageService(std::unique_ptr<MessageService>(service));
    auto form = std::make_unique<frmAVGT>();
    for (int button : {1, 2, 5})
        form->ButtonClick(button);
    form->findChild<QLineEdit*>(QStringLiteral("txtError"))->setText(QStringLiteral("1.5%"));
    installMessageService(std::move(kept));
    return form;
}

const Shot kShots[] = {
    {"frm_units", UnitsDialog},
    {"frm_exch", ExchangerEditor},
    {"frm_ude_model", UserEquationsModel},
    {"frm_ude_lmtd", UserEquationsLmtd},
    {"frm_climit_max", ConcentrationLimit},
    {"frm_dens", DensityCall},
    {"frm_htc", HtcUnits},
    {"frm_enth_ig", EnthalpyCall},
    {"frm_selec2_t", MultiSelectionTemperatures},
    {"frm_node", NodeEditor},
    {"frm_node2_heat", [] { return NodeParametersEditor(0); }},
    {"frm_node2_reaction", [] { return NodeParametersEditor(1); }},
    {"frm_strm_hydraulic", StreamEditorHydraulic},
    {"frm_strm_material", StreamEditorMaterial},
    {"frm_strm_energy", StreamEditorEnergy},
    {"frm_strm_stock", StreamEditorStock},
    {"frm_strm_dependent", StreamEditorMadeDependent},
    {"frm_strm_refused", StreamEditorRefused},
    {"frm_comp_composition", ComponentEditorComposition},
    {"frm_reac_coefficients", [] { return ReactionEditor(false); }},
    {"frm_reac_converted", [] { return ReactionEditor(true); }},
    {"frm_func_form1", HeatFunctionEditor},
    {"list_temperatures_fixed_hidden", ListTemperaturesFixedHidden},
    {"grid_conc_scrolled", ConcentrationGridScrolled},
    {"picker_t_other", PickerTemperaturesOrOther},
    {"frm_htc2", HeatTransferWizard},
    {"frm_te", TurbineWizard},
    {"frm_selec2_tags", TagSelection},
    {"frm_avgt", InstrumentsWizard},
    {"frm_edit_stock", ValueTableStocks},
    {"frm_edit2_nodes", TextRevisionNodes},
};

// The picture of the window under a strip that shows its title, as a window
// manager would (the virtual display has none).
QImage WithTitleStrip(QWidget& window)
{
    const QPixmap body = window.grab();
    const int strip = 24;
    QImage image(body.width(), body.height() + strip, QImage::Format_RGB32);
    image.fill(QColor(0xd8, 0xdc, 0xe2));
    QPainter painter(&image);
    painter.drawText(QRect(8, 0, body.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    painter.drawPixmap(0, strip, body);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    voran::InstallSubsystemServices();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    int failures = 0;
    // A second argument takes only the states whose names hold it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Shot& shot : kShots) {
        if (!QLatin1String(shot.name).contains(only))
            continue;
        std::unique_ptr<QWidget> window = shot.build();
        window->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString path = folder + u'/' + QLatin1String(shot.name) + QStringLiteral(".png");
        if (!WithTitleStrip(*window).save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return failures == 0 ? 0 : 1;
}
