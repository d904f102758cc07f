// The stream editor's way out: the checks of OK and the write-back of the
// form into the task, which OK, the closing comparison and the nested
// definition windows run.
#include "core/task/kind_codes.h"
#include "ui/editors/stream/stream_editor.h"

#include "ui/editors/model_trial.h"

#include "core/messages/captions.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/error_report.h"
#include "core/messages/form_helpers.h"
#include "core/messages/language_texts.h"
#include "core/task/item_names.h"
#include "core/task/task_lookup.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/array_search.h"
#include "core/util/number_parse.h"
#include "core/util/number_text.h"
#include "core/util/zero_tolerance.h"
#include "properties/basis/stream_composition.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace voran {

namespace {

constexpr int kVariableColumns = 5;  // name .. maximum error; the function column follows
constexpr int kTextMasterRefused = 9561;

// Position of a name in a 1-based task list, 0 when blank or absent.
int PositionIn(const QList<QString>& names, const QString& text)
{
    const QString name = text.trimmed();
    return name.isEmpty() ? 0 : std::max(0, FindInArray(1, name, names));
}

int EquationIndex(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : FindVariableIndex(KindCode(Kind::UE), text.trimmed());
}

bool ParsedNumber(const QString& text, double& value)
{
    return TryParseNumber(text.trimmed(), value);
}

// The selected option of a pair (0 or 1), -1 when none.
int SelectedOption(const QList<QRadioButton*>& options)
{
    for (int k = 0; k < options.size(); ++k)
        if (options[k]->isChecked())
            return k;
    return -1;
}

void ClearOwnConcentrations(int stream)
{
    ComponentList& c = gTask.Components;
    for (int k = 1; k <= c.Count; ++k) {
        c.ConcType(stream, k).clear();
        c.ConcMeasured(stream, k) = 0;
        c.ConcMaxError(stream, k) = 0;
        c.ConcCalculatedError(stream, k) = 0;
        c.ConcSource(stream, k).clear();
        c.ConcExportTag(stream, k).clear();
        c.ConcValueText(stream, k).clear();
        c.ConcComment(stream, k).clear();
    }
}

}  // namespace

QString frmStrm::streamTitle() const
{
    return GetText(132) + QStringLiteral(": ") + gEdit.CaptionPrefix;
}

void frmStrm::acceptStrm()
{
    TaskModel& t = gTask;
    const int i = gEdit.Index;
    if (i < 1 || i > t.Streams.Count)
        return;

    // 1. The flow row; value and tolerance only when what is shown differs
    //    from what is stored, so that an untouched value keeps its precision.
    QString name, description, type;
    double value = 0, tolerance = 0;
    ReadGridVariableRow(grdRate_, rate_, 0, name, description, type, value, tolerance, kVariableColumns);
    VariableList& s = t.Streams;
    s.Name[i] = name;
    s.Description[i] = description;
    const QString storedType = s.Type[i].trimmed().toUpper();
    if (type.trimmed().toUpper() != (storedType.isEmpty() ? QStringLiteral("F") : storedType))
        s.Type[i] = type;
    if (StrSingle(float(value)) != StrSingle(float(s.MeasuredValue[i])))
        s.MeasuredValue[i] = value;
    if (StrSingle(float(tolerance)) != StrSingle(float(s.MaxError[i])))
        s.MaxError[i] = tolerance;

    // 2. The master, against the task's current one, so that running this
    //    again changes no count.
    const int sort = sortShown();
    int current = ValueAt(t.Master, i);
    if (current < 1 || current > s.Count)
        current = i;
    int wanted = dependentNow_ && masterChosen_ >= 1 && masterChosen_ <= s.Count ? masterChosen_ : i;
    if (sort == kSortEnergy)
        wanted = i;
    if (wanted != current) {
        if (current != i)
            t.DependantCount[current] -= 1;
        if (wanted != i)
            t.DependantCount[wanted] += 1;
        t.Master[i] = wanted;
    }
    const bool ownMaster = wanted == i;

    // 3.-5. Sort and composition.
    const bool energy = sort == kSortEnergy;
    const bool hydraulic = sort == kSortHydraulic;
    const bool diameter = chkDiam_->isChecked() && sort == kSortMaterial;
    const bool density = chkDens_->isChecked() && (sort == kSortMaterial || hydraulic);
    const bool viscosity = chkVisc_->isChecked() && hydraulic;
    t.Energy[i] = 0;
    t.Hydraulic[i] = 0;
    t.Stock[i] = 0;
    ComponentList& c = t.Components;
    if (energy) {
        t.Energy[i] = 1;
        ClearOwnConcentrations(i);
    } else if (c.Count > 1) {
        if (ownMaster) {
            for (int k = 1; k <= c.Count && k - 1 <= conc_.Upper1(); ++k) {
                QString componentName, componentDescription, concType;
                double concValue = 0, concTolerance = 0;
                ReadGridVariableRow(grdConc_, conc_, k - 1, componentName, componentDescription, concType, concValue,
                                    concTolerance, kVariableColumns);
                // What is shown as before keeps what is stored: an empty type
                // shows as F, a value and tolerance at single precision.
                const QString storedType = c.ConcType.At(i, k).trimmed().toUpper();
                const QString shownType =
                    storedType.isEmpty() || storedType == QLatin1String("Z") ? QStringLiteral("F") : storedType;
                if (concType.trimmed().toUpper() != shownType)
                    c.ConcType(i, k) = concType;
                if (StrSingle(float(concValue)) != StrSingle(float(c.ConcMeasured(i, k))))
                    c.ConcMeasured(i, k) = concValue;
                if (StrSingle(float(concTolerance)) != StrSingle(float(c.ConcMaxError(i, k))))
                    c.ConcMaxError(i, k) = concTolerance;
                t.ConcPreproc(i, k) = EquationIndex(conc_.At(k - 1, 5));
            }
        } else {
            ClearOwnConcentrations(i);
        }
    }

    // 6.-7. Pipe and pumps.
    int reduction = 0;
    if (hydraulic) {
        t.Hydraulic[i] = 1;
        double number = 0;
        if (ParsedNumber(pipe_.At(0, 0), number))
            t.PipeLength[i] = number;
        if (ParsedNumber(pipe_.At(0, 1), number))
            t.PipeDiameter[i] = number;
        t.PipeRoughness[i] = PositionIn(t.Roughnesses.Name, pipe_.At(0, 2));
        t.PipeTemperature1[i] = PositionIn(t.Temperatures.Name, pipe_.At(0, 3));
        t.PipeTemperature2[i] = PositionIn(t.Temperatures.Name, pipe_.At(0, 4));
        if (ParsedNumber(pump_.At(0, 0), number))
            t.PumpCount[i] = int(RoundHalfEven(number));
        for (int k = 1; k <= 4; ++k)
            if (ParsedNumber(pump_.At(0, k), number))
                t.PumpCoef(i, k - 1) = number;
        reduction = chkReduct_->isChecked() ? 1 : 0;
    } else {
        t.PipeLength[i] = 0;
        t.PipeDiameter[i] = 0;
        t.PipeRoughness[i] = 0;
        t.PipeTemperature1[i] = 0;
        t.PipeTemperature2[i] = 0;
        t.PumpCount[i] = 0;
        for (int k = 0; k < 4; ++k)
            t.PumpCoef(i, k) = 0;
    }
    t.Reduction[i] = reduction;
    if (sort == kSortStock)
        t.Stock[i] = 1;

    // 8.-10. What the form chooses is set anew.
    for (QList<StreamProperty>* p : {&t.PropertyModel, &t.ModelTemperature, &t.ModelPressure, &t.ModelWetness})
        (*p)[i].Variable = 0;
    t.FlowPreproc[i].Equation = 0;
    t.Diameter[i].Value = 0;
    for (QList<StreamProperty>* p : {&t.Density, &t.Viscosity}) {
        (*p)[i].Variable = 0;
        (*p)[i].Equation = 0;
    }
    t.LiquidWater[i] = 0;
    t.SaturatedSteam[i].clear();
    t.FlowPreproc[i].Equation = EquationIndex(rate_.At(0, 5));
    double number = 0;
    if (diameter && ParsedNumber(txtDiam_->text(), number))
        t.Diameter[i].Value = number;

    // 11.-15. Model, water, density and viscosity.
    const int concBasis = cboCBase_->currentIndex() < 0 ? 0 : cboCBase_->currentData().toInt();
    const bool dry = concBasis > 9;
    int model = 0, temperature = 0, pressure = 0, wetness = 0;
    if (chkModel_->isChecked()) {
        const QString code = txtModel_[0]->text().trimmed();
        const Table2D<QString> models = ListStreamModels();
        const int row = code.isEmpty() ? -1 : FindInArrayColumn(0, code, models, 0);
        model = row >= 0 ? row + 1 : 0;
        temperature = PositionIn(t.Temperatures.Name, txtModel_[1]->text());
        pressure = PositionIn(t.Pressures.Name, txtModel_[2]->text());
        wetness = PositionIn(t.Wetnesses.Name, txtModel_[3]->text());
    }
    if (!energy) {
        if (dry && model == 0 && !hydraulic && !IsPositive(number)) {
            t.ModelTemperature[i].Variable = temperature;
            t.ModelPressure[i].Variable = pressure;
            t.ModelWetness[i].Variable = wetness;
        }
        if (chkModel_->isChecked())
            t.PropertyModel[i].Variable = model;
        if (chkWater_->isChecked() && chkWater_->isEnabled())
            t.LiquidWater[i] = PositionIn(t.Wetnesses.Name, txtWater_->text());
        else if (chkSteam_->isChecked() && chkSteam_->isEnabled())
            t.SaturatedSteam[i] = QStringLiteral("S");
        const int densityOption = SelectedOption(optDens_);
        if (density && densityOption == 0)
            t.Density[i].Variable = FindVariableIndex(QStringLiteral("V"), txtDens_[0]->text().trimmed());
        else if (density && densityOption == 1)
            t.Density[i].Equation = EquationIndex(txtDens_[1]->text());
        const int viscosityOption = SelectedOption(optVisc_);
        if (viscosity && viscosityOption == 0)
            t.Viscosity[i].Variable = FindVariableIndex(QStringLiteral("V"), txtVisc_[0]->text().trimmed());
        else if (viscosity && viscosityOption == 1)
            t.Viscosity[i].Equation = EquationIndex(txtVisc_[1]->text());
        const QString code = txtModel_[0]->text().trimmed().toUpper();
        if (!code.isEmpty() && !hydraulic) {
            const bool waterModel = code.startsWith(QLatin1String("H2O(")) && code.endsWith(QLatin1String(",X)"));
            if (waterModel) {
                if (code == QLatin1String("H2O(T,X)"))
                    t.ModelTemperature[i].Variable = temperature;
                else
                    t.ModelPressure[i].Variable = pressure;
                t.ModelWetness[i].Variable = wetness;
            } else {
                t.ModelTemperature[i].Variable = temperature;
                t.ModelPressure[i].Variable = pressure;
                if (dry)
                    t.ModelWetness[i].Variable = wetness;
            }
        }
    }

    // 16.-17. Bases; a dry basis fixes water and steam at zero.
    if (cboMBase_->currentIndex() >= 0)
        t.FlowBasis[i] = cboMBase_->currentData().toInt();
    if (cboCBase_->currentIndex() >= 0 && ownMaster && !energy) {
        t.ConcBasis[i] = concBasis;
        if (dry) {
            for (int k : {GetWaterComponentIndex(), GetSteamComponentIndex()}) {
                if (k < 1)
                    continue;
                c.ConcMeasured(i, k) = 0;
                c.ConcType(i, k) = QStringLiteral("F");
            }
        }
    }

    // 18.-19. Comment and the counts of the sorts.
    s.Comment[i] = chkComment_->isChecked() ? txtComment_->text().trimmed() : QString();
    t.HydraulicCount = CountHydraulicStreams();
    t.EnergyCount = CountHeatFlowStreams();
    t.StockCount = CountStockStreams(true);
}

bool frmStrm::isStrmOK()
{
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    const int sort = sortShown();
    const QString title = streamTitle();

    // 1. The name.
    const QString name = rate_.At(0, 0).trimmed();
    const auto focusName = [this] {
        grdRate_->setFocus();
        grdRate_->setCurrentCell(0, 0);
    };
    if (name.isEmpty()) {
        ShowError(GetText(423) + QStringLiteral("\n") + GetText(424), GetFormCaption(false, true));
        focusName();
        return false;
    }
    if (!IsNameUnique(name, QStringLiteral("S"), i, true)) {
        focusName();
        return false;
    }
    // 2. The flow row, checked as a stream variable.
    double value = 0;
    const QString kept = rate_.At(0, 3);
    if (ParsedNumber(kept, value) && IsNearZero(value))
        rate_(0, 3) = QStringLiteral("0");
    const QString kind = grdRate_->kind();
    grdRate_->setKind(QStringLiteral("S"));
    const bool flowOK = IsGridDataOK(grdRate_, rate_, kVariableColumns);
    grdRate_->setKind(kind);
    rate_(0, 3) = kept;
    if (!flowOK)
        return false;
    // 3. The diameter of a material stream.
    if (sort == kSortMaterial && chkDiam_->isChecked()) {
        double diameter = 0;
        if (!ParsedNumber(txtDiam_->text(), diameter) || !IsPositive(diameter)) {
            ShowError(lblDiam_->text() + QStringLiteral(":\n") + GetText(1220), title);
            txtDiam_->setFocus();
            return false;
        }
    }
    // 4. Nothing more of an energy stream.
    if (sort == kSortEnergy)
        return true;
    // The master must be another stream with a composition of its own.
    if (chkDepend_->isChecked()) {
        const StringTable candidates = ListStreamsWithComponents(i);
        const QString master = ValueAt(t.Streams.Name, masterChosen_);
        if (masterChosen_ < 1 || masterChosen_ == i || FindInArrayColumn(0, master, candidates, 0) < 0) {
            ShowError(GetText(kTextMasterRefused), title);
            cmdMaster_->setFocus();
            return false;
        }
    }
    const auto modelRowError = [this, &title](int row, int text) {
        ShowError(lblModel_[row]->text() + QStringLiteral(":\n") + GetText(text), title);
        cmdModel_[row]->setFocus();
        return false;
    };
    // 5.-6. What the model entries and the water choice name. A normal-volume
    // flow needs a model or a density to be converted.
    const bool hydraulic = sort == kSortHydraulic;
    const int flowBasis = cboMBase_->currentIndex() < 0 ? 0 : cboMBase_->currentData().toInt();
    int model = 0, temperature = 0, pressure = 0, wetness = 0;
    if (chkModel_->isChecked()) {
        const QString code = txtModel_[0]->text().trimmed();
        const int row = code.isEmpty() ? -1 : FindInArrayColumn(0, code, ListStreamModels(), 0);
        model = row >= 0 ? row + 1 : 0;
        if (!hydraulic) {
            temperature = PositionIn(t.Temperatures.Name, txtModel_[1]->text());
            pressure = PositionIn(t.Pressures.Name, txtModel_[2]->text());
            wetness = PositionIn(t.Wetnesses.Name, txtModel_[3]->text());
        }
    } else if (txtModel_[0]->text().trimmed().isEmpty() && flowBasis == 3
               && txtDens_[0]->text().trimmed().isEmpty() && txtDens_[1]->text().trimmed().isEmpty()) {
        return modelRowError(0, 1230);
    }
    int water = 0;  // a wetness variable, -1 for saturated steam
    if (chkWater_->isChecked() && chkWater_->isEnabled())
        water = PositionIn(t.Wetnesses.Name, txtWater_->text());
    else if (chkSteam_->isChecked() && chkSteam_->isEnabled())
        water = -1;
    // 8. A pipe without reduction or model needs density and viscosity.
    if (hydraulic) {
        const bool needed = !chkReduct_->isChecked() && !chkModel_->isChecked();
        for (QCheckBox* box : {chkDens_, chkVisc_})
            if (!box->isChecked())
                box->setChecked(needed);
    }
    // 9.-10. The state the model is evaluated at. On a dry basis the water
    // content needs a temperature and a pressure; liquid water and a stream
    // without water or steam are taken at standard conditions, saturated
    // steam only at its model's. A normal-volume flow is evaluated at
    // normal conditions.
    QString modelCode = txtModel_[0]->text().trimmed().toUpper();
    bool hasTemperature = temperature > 0;
    bool hasPressure = pressure > 0;
    bool hasWetness = wetness > 0;
    const int concBasis = cboCBase_->currentIndex() < 0 ? 0 : cboCBase_->currentData().toInt();
    if (concBasis >= 10 && concBasis <= 12) {
        if (hydraulic) {
            for (int column : {3, 4}) {
                if (pipe_.At(0, column).trimmed().isEmpty()) {
                    ShowError(grdPipe_->gridModel()->column(column).caption + QStringLiteral(" - ") + GetText(514),
                              title);
                    grdPipe_->setFocus();
                    grdPipe_->setCurrentCell(0, column);
                    return false;
                }
            }
            hasTemperature = hasPressure = true;
        } else if (water >= 0) {
            hasTemperature = hasPressure = true;
            if (water > 0 && wetness > 0 && wetness != water)
                return modelRowError(3, 1230);
        }
        if (!hasTemperature)
            return modelRowError(1, 1230);
        if (!hasPressure)
            return modelRowError(2, 1230);
        double diameter = 0;
        if (model == 0 && !hydraulic && !(ParsedNumber(txtDiam_->text(), diameter) && IsPositive(diameter))) {
            // Without a model the water content is taken as water at its wetness.
            modelCode = QStringLiteral("H2O(T,X)");
            model = -1;
            hasWetness = true;
        }
    } else if (flowBasis == 3) {
        hasTemperature = hasPressure = true;
    }
    // 11. The model and the state variables it needs.
    if (chkModel_->isChecked()) {
        if (model == 0)
            return modelRowError(0, 1230);
        const bool waterModel = modelCode.size() == 8 && modelCode.startsWith(QLatin1String("H2O("))
            && modelCode.endsWith(QLatin1String(",X)"));
        if (hydraulic) {
            if (waterModel)
                return modelRowError(0, 1861);
        } else if (waterModel) {
            if (modelCode == QLatin1String("H2O(T,X)") && !hasTemperature)
                return modelRowError(1, 1230);
            if (modelCode == QLatin1String("H2O(P,X)") && !hasPressure)
                return modelRowError(2, 1230);
            if (!hasWetness)
                return modelRowError(3, 1230);
        } else {
            if (!hasTemperature)
                return modelRowError(1, 1230);
            if (!hasPressure)
                return modelRowError(2, 1230);
        }
    }
    // 12.-13. A chosen option needs its variable or function.
    struct Reference {
        QCheckBox* check;
        QList<QRadioButton*> options;
        QList<QLineEdit*> texts;
        QList<QPushButton*> buttons;
        bool applies;
    };
    for (const Reference& r : {Reference {chkDens_, optDens_, txtDens_, cmdDens_, true},
                               Reference {chkVisc_, optVisc_, txtVisc_, cmdVisc_, sort == kSortHydraulic}}) {
        if (!r.applies || !r.check->isChecked())
            continue;
        const int option = SelectedOption(r.options);
        if (option < 0) {
            if (r.check == chkDens_ && sort == kSortMaterial)
                r.check->setChecked(false);
            continue;
        }
        const QString name = r.texts[option]->text().trimmed();
        const int index = option == 0 ? FindVariableIndex(QStringLiteral("V"), name) : EquationIndex(name);
        if (index < 1) {
            ShowError(r.options[option]->text() + QStringLiteral(":\n") + GetText(1230), title);
            r.buttons[option]->setFocus();
            return false;
        }
    }
    // 14. Pipe and pumps.
    if (sort == kSortHydraulic) {
        const auto pipeError = [this](int column, const QString& text) {
            ShowError(grdPipe_->gridModel()->column(column).caption + QStringLiteral(" - ") + GetText(514) + text,
                      streamTitle());
            grdPipe_->setFocus();
            grdPipe_->setCurrentCell(0, column);
            return false;
        };
        double number = 0;
        if (!ParsedNumber(pipe_.At(0, 0), number) || (number < 0 && !IsNearZero(number)))
            return pipeError(0, QStringLiteral("\n") + GetText(7) + u' ' + GetText(367) + u'.');
        if (!ParsedNumber(pipe_.At(0, 1), number) || !IsPositive(number))
            return pipeError(1, QStringLiteral("\n") + GetText(7) + u' ' + GetText(397) + u'.');
        for (int column = 2; column <= pipe_.Upper2(); ++column)
            if (pipe_.At(0, column).trimmed().isEmpty())
                return pipeError(column, QString());
        for (int column = 0; column <= pump_.Upper2(); ++column) {
            if (!ParsedNumber(pump_.At(0, column), number) || (column == 0 && number < 0)) {
                ShowError(grdPump_->gridModel()->column(column).caption + QStringLiteral(" - ") + GetText(514), title);
                grdPump_->setFocus();
                grdPump_->setCurrentCell(0, column);
                return false;
            }
        }
    }
    // 15. A stock stream without a source of its value: a warning only.
    if (sort == kSortStock && ValueAt(t.Streams.Source, i).trimmed().isEmpty() && rate_.At(0, 5).trimmed().isEmpty())
        ShowError(GetText(1744), title);
    // 16. A dependent stream takes its master's composition.
    if (chkDepend_->isChecked())
        return true;
    // A task without components gives a stream no composition: its one empty
    // row is neither checked nor taken.
    if (gTask.Components.Count == 0)
        return true;
    // 17. Some concentration must be given.
    if (!IsPositive(GetSumConc(conc_))) {
        ShowError(grdConc_->gridModel()->column(3).caption + QStringLiteral(": ") + GetText(1472), title);
        grdConc_->setFocus();
        grdConc_->setCurrentCell(0, 3);
        return false;
    }
    // 18. The concentration rows as variables.
    AddZeroConc(conc_);
    if (IsGridDataOK(grdConc_, conc_, kVariableColumns)) {
        grdConc_->refreshRows();
        return true;
    }
    RemoveZeroConc(conc_);
    grdConc_->refreshRows();
    return false;
}

bool frmStrm::isModelOK()
{
    const int i = gEdit.Index;
    if (i < 1 || i > gTask.Streams.Count || ValueAt(gTask.Energy, i) == 1)
        return true;
    QString message;
    bool ok = true;
    {
        const TaskModel kept = gTask;
        try {
            acceptStrm();
            ok = IsStrmPropModelOK(i, message);
        } catch (const std::exception&) {
            ok = true;
        }
        gTask = kept;
    }
    if (!ok)
        ShowError(message, streamTitle());
    return ok;
}

bool frmStrm::checkEntries()
{
    return isStrmOK() && isModelOK();
}

void frmStrm::acceptEntries()
{
    acceptStrm();
    // Components a mixture added have no concentration in the other streams yet.
    ComponentList& c = gTask.Components;
    for (int k = savedTask().Components.Count + 1; k <= c.Count; ++k)
        for (int s = 1; s <= gTask.Streams.Count; ++s)
            if (c.ConcType.At(s, k).isEmpty()) {
                c.ConcType(s, k) = QStringLiteral("F");
                c.ConcMeasured(s, k) = 0;
                c.ConcMaxError(s, k) = 0;
            }
}

void frmStrm::takeEntries()
{
    AddZeroConc(conc_);
    acceptStrm();
    RemoveZeroConc(conc_);
}

}  // namespace voran
