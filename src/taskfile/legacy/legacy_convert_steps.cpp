#include "taskfile/legacy/legacy_convert_steps.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "taskfile/legacy/legacy_readers.h"

#include <array>
#include <cstdlib>

namespace voran {

namespace {

// Property model 3 or 13 of a hydraulic stream's old kind code; 0 for none.
int modelOfLegacyType(int type)
{
    return type == 1 ? 3 : type == 2 ? 13 : 0;
}

// The enthalpy method and the T, P and X variables that the heat node of a
// node gives the stream; all 0 when there is none.
std::array<int, 4> heatNodeEntries(int node, int stream)
{
    const TaskModel& t = gTask;
    std::array<int, 4> entries {0, 0, 0, 0};
    int h = 0;
    if (!FindHeatNodeOfNode(node, h))
        return entries;
    const int positions = ValueAt(t.Nodes.StreamCount, node);
    for (int k = 1; k <= positions; ++k) {
        if (std::abs(t.Nodes.Streams.At(node, k)) != stream)
            continue;
        for (int c = 0; c <= 3; ++c)
            entries[c] = t.HeatNodes.StreamVars.At(h, k, c);
        break;
    }
    return entries;
}

void setModel(int i, const std::array<int, 4>& entries)
{
    TaskModel& t = gTask;
    t.PropertyModel[i].Variable = entries[kEndFunction];
    t.ModelTemperature[i].Variable = entries[kEndTemperature];
    t.ModelPressure[i].Variable = entries[kEndPressure];
    t.ModelWetness[i].Variable = entries[kEndWetness];
}

// A fixed auxiliary variable for a value the old format kept with the stream.
int addValueVariable(int text, const char* libraryText, const QString& stream, double value)
{
    TaskModel& t = gTask;
    const int v = AddAuxiliaryVariable();
    if (v < 1)
        return 0;
    const QString words = gAppState.LibraryMode ? QString::fromLatin1(libraryText) : TaskText(text);
    t.Auxiliaries.Description[v] = words + u' ' + stream;
    t.Auxiliaries.Type[v] = QStringLiteral("F");
    t.Auxiliaries.MeasuredValue[v] = value;
    return v;
}

void moveValueToVariable(StreamProperty& p, int text, const char* libraryText, const QString& stream)
{
    if (p.Defined != 1 || !IsPositive(p.LegacyValue))
        return;
    const int v = addValueVariable(text, libraryText, stream, p.LegacyValue);
    if (v < 1)
        return;
    p.LegacyValue = 0;
    p.Variable = v;
    p.Defined = 1;
}

// The old format's reference to auxiliary variable 1 or 2; a variable that
// already holds the stream's own value is kept.
void referToOldVariable(StreamProperty& p, int variable)
{
    if (p.Variable == 0)
        p.Variable = variable;
    p.Defined = 1;
}

}  // namespace

int AddAuxiliaryVariable()
{
    TaskModel& t = gTask;
    if (!IncrementItemCount(Kind::V))
        return 0;
    ResizeModelArrays();
    const QString name = GetFreeNumberedName(QStringLiteral("V"), t.Auxiliaries.Name);
    SetNewItemName(Kind::V, name);
    return FindVariableIndex(Kind::V, name);
}

void DeriveLegacyPropertyModels()
{
    TaskModel& t = gTask;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        setModel(i, {0, 0, 0, 0});
        t.LiquidWater[i] = 0;
        t.Diameter[i].Value = 0;
        if (t.Energy.at(i) == 1)
            continue;
        if (t.Hydraulic.at(i) == 1) {
            int model = modelOfLegacyType(t.Density.at(i).LegacyType);
            if (model == 0)
                model = modelOfLegacyType(t.Viscosity.at(i).LegacyType);
            t.PropertyModel[i].Variable = model;
            continue;
        }
        if (!IsPositive(t.Diameter.at(i).LegacyValue))
            continue;
        t.Diameter[i].Value = t.Diameter.at(i).LegacyValue;
        const std::array<int, 4> to = heatNodeEntries(t.ToNode.at(i), i);
        const std::array<int, 4> from = heatNodeEntries(t.FromNode.at(i), i);
        if (from[kEndFunction] != 0 && to[kEndFunction] != 0) {
            if (from[kEndFunction] != to[kEndFunction])
                Beep();
        } else if (from[kEndFunction] != 0) {
            setModel(i, from);
        } else if (to[kEndFunction] != 0) {
            setModel(i, to);
        }
    }
}

void ConvertVersion7Task(int version)
{
    TaskModel& t = gTask;
    const int minor = (version - 7000) / 100;
    if (minor >= 3) {
        for (int i = 1; i <= t.Streams.Count; ++i) {
            const QString name = t.Streams.Name.at(i);
            moveValueToVariable(t.Density[i], 1746, "Density of stream", name);
            moveValueToVariable(t.Viscosity[i], 1747, "Dyn.viscosity of stream", name);
            const int old = t.LegacyProperty.at(i).Defined == 1 ? 1 : 2;
            if (t.Diameter.at(i).Defined == 1 && IsPositive(t.Diameter.at(i).LegacyValue)) {
                referToOldVariable(t.Density[i], old);
            } else if (t.Hydraulic.at(i) != 1) {
                if (t.Stock.at(i) == 1)
                    referToOldVariable(t.Density[i], old);
            } else {
                referToOldVariable(t.Density[i], old);
                referToOldVariable(t.Viscosity[i], old);
            }
        }
    }
    for (int i = 1; i <= t.Equations.Count; ++i)
        t.Equations.Kind[i] = kEquationBalance;
    if (minor >= 6)
        return;
    t.QminTag.clear();
    if (minor >= 4)
        return;
    t.Target.clear();
    gTaskSizes.SThick = gCfg.SThick;
    if (minor == 1 || minor == 2)
        for (int i = 1; i <= t.Streams.Count; ++i)
            if (IsPositive(t.Diameter.at(i).LegacyValue))
                t.Diameter[i].Defined = 1;
}

bool MarkSaturatedSteamStreams(QString& list)
{
    TaskModel& t = gTask;
    const TaskModel kept = t;
    list.clear();
    bool marked = false;
    for (int i = 1; i <= t.Streams.Count; ++i) {
        if (t.Energy.at(i) == 1 || t.ConcBasis.at(i) < 10 || t.LiquidWater.at(i) != 0)
            continue;
        if (!t.SaturatedSteam.at(i).isEmpty()) {
            t = kept;
            list.clear();
            return false;
        }
        bool attention = false;
        if (t.ModelTemperature.at(i).Variable > 0 && t.ModelPressure.at(i).Variable > 0) {
            const int basis = t.FlowBasis.at(i);
            if (basis == 0 || basis == 1 || basis == 3) {
                t.SaturatedSteam[i] = QStringLiteral("S");
                marked = true;
            } else if (basis == 2) {
                attention = true;
            } else {
                Beep();
            }
        } else if (t.Hydraulic.at(i) == 1) {
            attention = true;
        }
        if (attention) {
            list += t.Streams.Name.at(i) + u'\n';
            marked = true;
        }
    }
    if (list.endsWith(u'\n'))
        list.chop(1);
    return marked;
}

void StartErrorsWarningsLog(const QString& log)
{
    DeleteFileQuiet(log);
    QStringList lines;
    RunLogServices& services = runLogServices();
    if (services.listingTitle)
        lines += services.listingTitle();
    if (services.balanceHeader)
        lines += services.balanceHeader();
    QString heading = gAppState.LibraryMode ? QString() : TaskText(455);
    if (heading.isEmpty())
        heading = QStringLiteral("Errors/warnings");
    heading = heading.toUpper();
    lines << heading << QString(heading.size(), u'=') << QString();
    AppendToLog(log, lines);
    gRunFiles.RunLog = log;
}

}  // namespace voran
