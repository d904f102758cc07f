#include "editing/stream/stream_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/stream/stream_rows.h"

namespace voran {

namespace {

constexpr int kTextMasterRefused = 9561;

bool ParsedNumber(const QString& text, double& value)
{
    return TryParseNumber(text.trimmed(), value);
}

// What the model box names and what the model is evaluated at, as the checks
// work it out step by step.
struct ModelState {
    int model = 0;  // row in the list of stream models from 1; -1 water taken at its wetness
    int temperature = 0;
    int pressure = 0;
    int wetness = 0;
    int water = 0;  // a wetness variable of liquid water, -1 for saturated steam
    QString code;
    bool hasTemperature = false;
    bool hasPressure = false;
    bool hasWetness = false;
};

class Checks {
public:
    explicit Checks(const StreamEntries& e) : e_(e), hydraulic_(e.sort == kSortHydraulic) {}

    StreamCheck run()
    {
        if (diameterFails() || e_.sort == kSortEnergy || masterFails() || modelEntriesFail())
            return check_;
        setReferenceBoxes();
        if (stateFails() || modelFails() || referencesFail() || pipeFails())
            return check_;
        if (e_.sort == kSortStock && ValueAt(gTask.Streams.Source, e_.stream).trimmed().isEmpty()
            && e_.rate.At(0, 5).trimmed().isEmpty())
            check_.warning = GetText(1744);
        // A dependent stream takes its master's composition; a task without
        // components gives a stream none: its one empty row is neither
        // checked nor taken.
        if (e_.dependChecked || gTask.Components.Count == 0)
            return check_;
        if (!IsPositive(GetSumConc(e_.conc))) {
            fail(StreamControl::ConcCell, 3, e_.concValueCaption + QStringLiteral(": ") + GetText(1472));
            return check_;
        }
        check_.concRows = true;
        return check_;
    }

private:
    bool fail(StreamControl control, int index, const QString& message)
    {
        check_.fault = StreamFault {message, e_.title, control, index};
        return true;
    }
    bool modelRowFails(int row, int text)
    {
        return fail(StreamControl::ModelRow, row, e_.modelCaptions[row] + QStringLiteral(":\n") + GetText(text));
    }
    bool pipeCellFails(int column, const QString& text)
    {
        return fail(StreamControl::PipeCell, column,
                    e_.pipeCaptions.value(column) + QStringLiteral(" - ") + GetText(514) + text);
    }

    bool diameterFails()
    {
        if (e_.sort != kSortMaterial || !e_.diameterChecked)
            return false;
        double diameter = 0;
        if (ParsedNumber(e_.diameter, diameter) && IsPositive(diameter))
            return false;
        return fail(StreamControl::Diameter, 0, e_.diameterCaption + QStringLiteral(":\n") + GetText(1220));
    }

    // The master must be another stream with a composition of its own.
    bool masterFails()
    {
        if (!e_.dependChecked)
            return false;
        const int chosen = e_.masterChosen;
        const QString master = ValueAt(gTask.Streams.Name, chosen);
        if (chosen >= 1 && chosen != e_.stream && FindInArrayColumn(0, master, e_.masterCandidates, 0) >= 0)
            return false;
        return fail(StreamControl::Master, 0, GetText(kTextMasterRefused));
    }

    // What the model entries and the water choice name. A normal-volume flow
    // needs a model or a density to be converted.
    bool modelEntriesFail()
    {
        const TaskModel& t = gTask;
        ModelState& m = m_;
        if (e_.modelChecked) {
            const QString code = e_.model[0].trimmed();
            const int row = code.isEmpty() ? -1 : FindInArrayColumn(0, code, ListStreamModels(), 0);
            m.model = row >= 0 ? row + 1 : 0;
            if (!hydraulic_) {
                m.temperature = StreamListPosition(t.Temperatures.Name, e_.model[1]);
                m.pressure = StreamListPosition(t.Pressures.Name, e_.model[2]);
                m.wetness = StreamListPosition(t.Wetnesses.Name, e_.model[3]);
            }
        } else if (e_.model[0].trimmed().isEmpty() && e_.flowBasis.value_or(0) == 3
                   && e_.density.names[0].trimmed().isEmpty() && e_.density.names[1].trimmed().isEmpty()) {
            return modelRowFails(0, 1230);
        }
        if (e_.waterChecked)
            m.water = StreamListPosition(t.Wetnesses.Name, e_.water);
        else if (e_.steamChecked)
            m.water = -1;
        return false;
    }

    // A pipe without reduction or model needs density and viscosity.
    void setReferenceBoxes()
    {
        density_ = e_.density.checked;
        viscosity_ = e_.viscosity.checked;
        if (!hydraulic_)
            return;
        const bool needed = !e_.reductionChecked && !e_.modelChecked;
        if (!density_ && needed)
            check_.density = density_ = true;
        if (!viscosity_ && needed)
            check_.viscosity = viscosity_ = true;
    }

    // The state the model is evaluated at. On a dry basis the water content
    // needs a temperature and a pressure; liquid water and a stream without
    // water or steam are taken at standard conditions, saturated steam only
    // at its model's. A normal-volume flow is evaluated at normal conditions.
    bool stateFails()
    {
        ModelState& m = m_;
        m.code = e_.model[0].trimmed().toUpper();
        m.hasTemperature = m.temperature > 0;
        m.hasPressure = m.pressure > 0;
        m.hasWetness = m.wetness > 0;
        const int concBasis = e_.concBasis.value_or(0);
        if (concBasis >= 10 && concBasis <= 12) {
            if (hydraulic_) {
                for (int column : {3, 4})
                    if (e_.pipe.At(0, column).trimmed().isEmpty())
                        return pipeCellFails(column, QString());
                m.hasTemperature = m.hasPressure = true;
            } else if (m.water >= 0) {
                m.hasTemperature = m.hasPressure = true;
                if (m.water > 0 && m.wetness > 0 && m.wetness != m.water)
                    return modelRowFails(3, 1230);
            }
            if (!m.hasTemperature)
                return modelRowFails(1, 1230);
            if (!m.hasPressure)
                return modelRowFails(2, 1230);
            double diameter = 0;
            if (m.model == 0 && !hydraulic_ && !(ParsedNumber(e_.diameter, diameter) && IsPositive(diameter))) {
                // Without a model the water content is taken as water at its wetness.
                m.code = QStringLiteral("H2O(T,X)");
                m.model = -1;
                m.hasWetness = true;
            }
        } else if (e_.flowBasis.value_or(0) == 3) {
            m.hasTemperature = m.hasPressure = true;
        }
        return false;
    }

    // The model and the state variables it needs.
    bool modelFails()
    {
        const ModelState& m = m_;
        if (!e_.modelChecked)
            return false;
        if (m.model == 0)
            return modelRowFails(0, 1230);
        const bool waterModel = m.code.size() == 8 && m.code.startsWith(QLatin1String("H2O("))
            && m.code.endsWith(QLatin1String(",X)"));
        if (hydraulic_)
            return waterModel && modelRowFails(0, 1861);
        if (waterModel) {
            if (m.code == QLatin1String("H2O(T,X)") && !m.hasTemperature)
                return modelRowFails(1, 1230);
            if (m.code == QLatin1String("H2O(P,X)") && !m.hasPressure)
                return modelRowFails(2, 1230);
            return !m.hasWetness && modelRowFails(3, 1230);
        }
        if (!m.hasTemperature)
            return modelRowFails(1, 1230);
        return !m.hasPressure && modelRowFails(2, 1230);
    }

    // A chosen option needs its variable or function; a material stream's
    // density box without an option is cleared.
    bool referencesFail()
    {
        if (density_ && referenceFails(e_.density, StreamControl::DensityOption))
            return true;
        return e_.sort == kSortHydraulic && viscosity_
            && referenceFails(e_.viscosity, StreamControl::ViscosityOption);
    }
    bool referenceFails(const StreamReference& r, StreamControl control)
    {
        const int option = r.option;
        if (option < 0) {
            if (control == StreamControl::DensityOption && e_.sort == kSortMaterial)
                check_.density = density_ = false;
            return false;
        }
        const QString name = r.names[option].trimmed();
        const int index = option == 0 ? FindVariableIndex(Kind::V, name) : StreamFunctionIndex(name);
        if (index >= 1)
            return false;
        return fail(control, option, r.captions[option] + QStringLiteral(":\n") + GetText(1230));
    }

    // Pipe and pumps of a hydraulic stream.
    bool pipeFails()
    {
        if (e_.sort != kSortHydraulic)
            return false;
        double number = 0;
        if (!ParsedNumber(e_.pipe.At(0, 0), number) || (number < 0 && !IsNearZero(number)))
            return pipeCellFails(0, QStringLiteral("\n") + GetText(7) + u' ' + GetText(367) + u'.');
        if (!ParsedNumber(e_.pipe.At(0, 1), number) || !IsPositive(number))
            return pipeCellFails(1, QStringLiteral("\n") + GetText(7) + u' ' + GetText(397) + u'.');
        for (int column = 2; column <= e_.pipe.Upper2(); ++column)
            if (e_.pipe.At(0, column).trimmed().isEmpty())
                return pipeCellFails(column, QString());
        for (int column = 0; column <= e_.pump.Upper2(); ++column)
            if (!ParsedNumber(e_.pump.At(0, column), number) || (column == 0 && number < 0))
                return fail(StreamControl::PumpCell, column,
                            e_.pumpCaptions.value(column) + QStringLiteral(" - ") + GetText(514));
        return false;
    }

    const StreamEntries& e_;
    const bool hydraulic_;
    StreamCheck check_;
    ModelState m_;
    bool density_ = false;  // the boxes as the checks have set them
    bool viscosity_ = false;
};

}  // namespace

std::optional<StreamFault> CheckStreamName(const StreamEntries& entries)
{
    if (!entries.rate.At(0, 0).trimmed().isEmpty())
        return std::nullopt;
    return StreamFault {GetText(423) + QStringLiteral("\n") + GetText(424), GetFormCaption(false, true),
                        StreamControl::FlowName, 0};
}

std::optional<StreamFault> CheckStreamNameUnique(const StreamEntries& entries)
{
    const QString name = entries.rate.At(0, 0).trimmed();
    if (IsNameUnique(name, NameList::S, entries.stream, false))
        return std::nullopt;
    return StreamFault {TakenNameMessage(name), QString(), StreamControl::FlowName, 0};
}

StreamCheck CheckStreamEntries(const StreamEntries& entries)
{
    return Checks(entries).run();
}

}  // namespace voran
