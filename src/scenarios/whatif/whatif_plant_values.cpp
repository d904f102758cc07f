/*
 * Prepares and solves the base case of the what-if application with averages from a plant data
 * source. UpdateBaseTask drives the steps: load the variable table, collect its import tags, read
 * their averages, write them into the table, apply it to the task, solve, and read the results
 * back. The tags and the values read for them are parallel lists, tied to table rows by rowEntry.
 * A failure before the solve does not stop the run unless it throws, but a text left in pending
 * denies success.
 */
#include "scenarios/whatif/whatif_plant_values.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "scenarios/variants/variant_runs.h"
#include "scenarios/whatif/whatif_times.h"

#include <algorithm>
#include <exception>

namespace voran {

namespace {

const QString kUpdateTitle = QStringLiteral("UpdateBaseTask:");
constexpr int kValueColumn = 4;
constexpr int kUnitColumn = 8;
// The missing tags named one by one.
constexpr int kListedMissing = 9;

// Panels are counted from 1; a null panels or a number beyond the count is ignored, so callers
// need no check of their own.
void showPanel(StatusPanels* panels, int panel, const QString& text)
{
    if (panels == nullptr || panel > panels->panelCount())
        return;
    panels->setPanelCaption(panel, text);
    panels->refresh();
}

void infoBox(const QString& text, const QString& title = kUpdateTitle)
{
    Beep();
    MsgBox(text, MsgButtons::Ok, MsgIcon::Information, title);
}

QString quoted(const QString& id)
{
    return QLatin1Char('"') + id + QLatin1Char('"');
}

// The unit inside a unit cell "[T/H]".
QString unitOfCell(const QString& cell)
{
    QString unit = cell.trimmed();
    unit.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // The second trim serves cells such as "[ T/H ]", where blanks remain once the brackets are
    // gone.
    return unit.trimmed();
}

}  // namespace

// Gives every row, the title row included, a place in rowEntry: -1 or its index into the parallel
// lists sources, tags and units. If only rows 2 and 3 of a four-row table have tags, rowEntry is
// -1, -1, 0, 1. A tag used in two rows gets two entries and is read twice.
ImportTags CollectImportTags(const StringTable& table)
{
    ImportTags tags;
    // The definitions stand in the last column but one; a table with fewer than two columns gives
    // a negative index and no tags.
    const int definition = table.Upper2() - 1;
    for (int r = 0; r <= table.Upper1(); ++r) {
        tags.rowEntry.append(-1);
        if (r == 0 || definition < 0)
            continue;
        const QString text = table.At(r, definition).trimmed();
        if (text.isEmpty())
            continue;
        const MeasurementSpec spec = ParseMeasurementSpec(text, unitOfCell(table.At(r, kUnitColumn)),
                                                          UnitBracket::Optional);
        if (spec.Source.isEmpty() || spec.Tag.trimmed().isEmpty())
            continue;
        tags.rowEntry[r] = int(tags.tags.size());
        tags.sources.append(spec.Source);
        tags.tags.append(spec.Tag.trimmed());
        tags.units.append(spec.Unit);
    }
    return tags;
}

// Counts distinct tags per source, ignoring letter case: tags T1, t1 and T2 of source S give S
// with 2. The source keeps the spelling met first. The list is empty when the task's variables
// cannot be read.
QList<SourceUse> CollectTaskSources()
{
    QList<MeasuredVariable> list;
    QList<SourceUse> uses;
    if (GetTaskVariableArrays(list, ListedError::Maximum) != 0)
        return uses;
    QStringList seen;
    for (const MeasuredVariable& v : list) {
        if (v.SourceId.trimmed().isEmpty())
            continue;
        const QString key = v.SourceId.trimmed().toCaseFolded() + QLatin1Char(':') + v.Tag.trimmed().toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.append(key);
        auto use = std::find_if(uses.begin(), uses.end(), [&](const SourceUse& u) {
            return u.source.compare(v.SourceId.trimmed(), Qt::CaseInsensitive) == 0
                   || u.source.toCaseFolded() == v.SourceId.trimmed().toCaseFolded();
        });
        if (use == uses.end())
            uses.append({v.SourceId.trimmed(), 1});
        else
            ++use->tags;
    }
    return uses;
}

QString ExpectedSourceMessage(const QString& expected, const QList<SourceUse>& uses)
{
    const auto isExpected = [&](const SourceUse& u) {
        return u.source.toCaseFolded() == expected.trimmed().toCaseFolded();
    };
    // Only a single source that is the expected one passes in silence; the expected source among
    // several still gives a message.
    if (uses.size() == 1 && isExpected(uses.first()))
        return QString();
    QStringList lines {QStringLiteral("Expexted source") + QStringLiteral(": ") + expected, QString()};
    if (uses.size() == 1) {
        lines << QStringLiteral("Given task does not use expected source !") << QString()
              << QStringLiteral("Used source") + QStringLiteral(": ") + uses.first().source
              << QStringLiteral("Used tags") + QStringLiteral(": ") + QString::number(uses.first().tags);
        return lines.join(QLatin1Char('\n'));
    }
    const bool among = std::any_of(uses.begin(), uses.end(), isExpected);
    lines << (among ? QStringLiteral("Expected source is one of sources used in given task !")
                    : QStringLiteral("Expected source not in sources used in given task !"))
          << QString();
    for (const SourceUse& u : uses)
        lines << u.source + QStringLiteral("      (Used tags: ") + QString::number(u.tags) + QLatin1Char(')');
    return lines.join(QLatin1Char('\n'));
}

// Asks sourceId for the average of each tag; tags.sources is not consulted. The values stay
// parallel to tags.tags on every return, with kNoPlantValue where nothing was read, so the caller
// can index them by entry.
PlantValues ReadAverageValues(const QString& sourceId, double endTime, int balancingPeriod, const ImportTags& tags)
{
    PlantValues result;
    for (int k = 0; k < tags.tags.size(); ++k)
        result.values.append(kNoPlantValue);
    bool opened = false;
    const int i = ConnectWhatIfSource(sourceId, opened);
    if (i <= 0 || !opened) {
        result.code = PlantValues::SourceNotOpen;
        result.message = QStringLiteral("Data source ") + quoted(sourceId) + QStringLiteral(" not open !");
        return result;
    }
    QStringList listed;
    for (int k = 0; k < tags.tags.size(); ++k) {
        QString text;
        double value = 0;
        // A text that comes back but is no number counts as missing as well.
        if (ReadSourceValue(i, tags.tags[k], endTime, balancingPeriod, false, QStringLiteral("AVG"), text)
            && TryParseNumber(text.trimmed(), value)) {
            result.values[k] = value;
            continue;
        }
        ++result.missing;
        if (listed.size() < kListedMissing)
            listed << QString::number(listed.size() + 1) + QStringLiteral(".  ") + tags.tags[k];
    }
    // Stands before the next test because with no tags both counts are 0, which would read as
    // NoRecord.
    if (result.missing == 0)
        return result;
    if (result.missing == tags.tags.size()) {
        result.code = PlantValues::NoRecord;
        result.message = QStringLiteral("No record returned from source ") + quoted(sourceId) + QStringLiteral(" !");
        return result;
    }
    // A partial result carries a message but leaves code untouched, so the values that were found
    // can still be used.
    QStringList lines {QStringLiteral("Some values not found: ") + QString::number(result.missing)
                           + QStringLiteral(" of ") + QString::number(tags.tags.size()),
                       QString()};
    lines << listed;
    // The list is cut after its ninth tag; the dots say that more are missing.
    if (result.missing > kListedMissing)
        lines << QStringLiteral("...");
    result.message = lines.join(QLatin1Char('\n'));
    return result;
}

// Needs code 0 and at least one row. The error text is written only on failure, so one the caller
// already holds survives a good read.
bool TakeFromTask(const TaskModel& task, StringTable& table, QString& error)
{
    messages().setBusy(true);
    const int code = LoadWhatIfResults(task, table);
    messages().setBusy(false);
    if (code == 0 && table.Upper1() >= 0)
        return true;
    error = QStringLiteral("Reading array from task failed") + QLatin1Char('\n');
    return false;
}

// Rows already in valArr are used as they are; it is loaded from the task only when empty, and
// holds the results after a good solve and read. Both other tables are emptied first, so results
// of an earlier run cannot pass for new ones.
BaseCase UpdateBaseTask(const TaskRecords& records, const QString& sourceId, double begin, double end,
                        StringTable& valArr, StringTable& timeArr, StringTable& baseArr, StatusPanels* panels,
                        Table2D<QString>* stockTable)
{
    Q_UNUSED(begin);
    BaseCase result;
    timeArr = StringTable();
    baseArr = StringTable();
    QString pending;
    try {
        if (valArr.Upper1() < 0)
            TakeFromTask(records.task, valArr, pending);
        const ImportTags tags = CollectImportTags(valArr);
        PlantValues plant;
        if (!tags.found()) {
            infoBox(QStringLiteral("No import tag"));
        } else {
            const QString expected = ExpectedSourceMessage(sourceId, CollectTaskSources());
            if (!expected.isEmpty())
                infoBox(expected);
            messages().setBusy(true);
            plant = ReadAverageValues(sourceId, end, records.task.BalancingPeriod, tags);
            messages().setBusy(false);
            if (!plant.message.isEmpty())
                infoBox(plant.message);
            if (plant.code != PlantValues::Read && plant.code != PlantValues::NoRecord) {
                pending = QStringLiteral("Reading dtb values failed");
                infoBox(pending);
            }
            // NoRecord sets no pending text, but it leaves plantData false, which denies success
            // just the same.
            result.plantData = plant.code == PlantValues::Read;
        }
        if (tags.found() && (plant.code == PlantValues::Read || plant.code == PlantValues::NoRecord)) {
            for (int r = 1; r <= valArr.Upper1(); ++r) {
                const int entry = tags.rowEntry.value(r, -1);
                // The marker is tested by equality, so kNoPlantValue has to equal itself, which
                // NaN would not. Rows without a value keep their old one.
                if (entry < 0 || plant.values.value(entry, kNoPlantValue) == kNoPlantValue)
                    continue;
                valArr(r, kValueColumn) = CStrNumber(plant.values[entry]);
                // Puts back the brackets that unitOfCell took off: T/H becomes [T/H].
                if (kUnitColumn <= valArr.Upper2())
                    valArr(r, kUnitColumn) = QLatin1Char('[') + tags.units[entry] + QLatin1Char(']');
            }
        }
        // Copied before the solve, because valArr is refilled with the results afterwards.
        timeArr = valArr;
        if (ApplyVariableTable(valArr, 0) != 0) {
            pending = QStringLiteral("Applying new values failed");
            Beep();
            MsgBox(pending, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("UpdateBasetask:"));
        }
        showPanel(panels, 2, QStringLiteral("Base-case model..."));
        showPanel(panels, 1, QStringLiteral("Solving model..."));
        messages().setBusy(true);
        result.solved = RunWhatIfModel(records, WhatIfMessages::Silent, {panels, nullptr, stockTable}) == 0;
        messages().setBusy(false);
        showPanel(panels, 2, QString());
        if (result.solved) {
            QString error;
            if (TakeFromTask(records.task, valArr, error))
                baseArr = valArr;
            else
                pending = error;
        } else {
            Beep();
            // An unsolved model with nothing pending gives only the beep.
            if (!pending.isEmpty()) {
                Beep();
                MsgBox(pending + QLatin1Char('\n'), MsgButtons::Ok, MsgIcon::Critical,
                       QStringLiteral("When updating base task:"));
            }
        }
    } catch (const std::exception& e) {
        // The base case is given up; the window and the program go on.
        messages().setBusy(false);
        pending = GetText(9731).arg(QString::fromLocal8Bit(e.what()));
        ShowError(pending, kUpdateTitle);
    }
    result.pending = pending;
    // An exception after the solve leaves solved true, but its text in pending still denies
    // success.
    result.success = result.solved && baseArr.Upper1() >= 0 && pending.isEmpty() && result.plantData;
    return result;
}

}  // namespace voran
