/*
 * Keeps the export tags and out-of-export switches of a variant in an INI file of its own. Reading
 * and writing share tagSlots, which pairs a section and key with a way to reach the tag in the
 * task, so both directions use the same keys. EditVariantExportTags ties them together: it reads
 * the file into the task, shows the dialog and writes the result, or puts the task back. Most keys
 * are built from names in the task, so after a renaming the tag stored under the old name is no
 * longer found.
 */
#include "scenarios/variants/variant_export_config.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "exchange/exchange.h"
#include "scenarios/variants/variant_rows.h"
#include "sources/sources.h"

#include <QFile>

#include <functional>

namespace voran {

namespace {

const QString kExtension = QStringLiteral(".EXP");
const QString kOutSection = QStringLiteral("OUTOFEXPORT");
const QString kProcedure = QStringLiteral("ExportCFG_To");

// One tag of the task under its section and key.
struct TagSlot {
    QString section;
    QString key;
    // Yields a reference into the task itself, for reading and for assigning. The closures built
    // by tagSlots hold pointers and references to the task's lists, so a slot must not outlive the
    // task it was made from.
    std::function<QString&()> field;
};

QString& listTag(VariableList& list, int i)
{
    return list.ExportTag[i];
}

// The tag slots of every variable of the task that an export carries.
QList<TagSlot> tagSlots(TaskModel& t)
{
    QList<TagSlot> entries;
    const std::pair<const char*, VariableList*> lists[] = {
        {"STREAMS", &t.Streams},          {"TEMPERATURES", &t.Temperatures}, {"PRESSURES", &t.Pressures},
        {"WETNESSES", &t.Wetnesses},      {"AUXILIARIES", &t.Auxiliaries},   {"ROUGHNESSES", &t.Roughnesses}};
    // Items start at 1, and a tag list shorter than the item count ends the loop early, so no slot
    // points past its end.
    for (const auto& [section, list] : lists)
        for (int i = 1; i <= list->Count && i < list->ExportTag.size(); ++i)
            entries.append({QLatin1String(section), list->Name.value(i), [list, i]() -> QString& { return listTag(*list, i); }});
    // Concentrations under the component names of the result basis when it
    // has as many components as the task.
    const ComponentList& names =
        gComponentsResultBasis.Count == t.Components.Count ? gComponentsResultBasis : t.Components;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        // Only a stream that is its own master gets concentration slots. The key joins both names:
        // component N2 in stream F1 gives N2<F1>.
        if (t.Master.value(s) != s)
            continue;
        for (int c = 1; c <= t.Components.Count; ++c) {
            if (!t.Components.ConcExportTag.Contains(s, c))
                continue;
            entries.append({QStringLiteral("COMPONENTS"), names.Name.value(c) + u'<' + t.Streams.Name.value(s) + u'>',
                          [&t, s, c]() -> QString& { return t.Components.ConcExportTag(s, c); }});
        }
    }
    entries.append({QStringLiteral("QMINTAG"), KindCode(Kind::QMIN), [&t]() -> QString& { return t.QminTag; }});
    ReactorList& reactors = t.Reactors;
    for (int r = 1; r <= reactors.Count; ++r) {
        const QString node = t.Nodes.Id.value(reactors.Node.value(r));
        for (int k = 1; k <= reactors.ReactionCount.value(r); ++k) {
            if (!reactors.ExtentTag.Contains(r, k))
                continue;
            // Extent tags go into the section without a name, keyed by reaction and reactor node,
            // which keeps the same reaction at two nodes apart.
            const QString reaction = t.Reactions.Name.value(reactors.Reactions.At(r, k));
            entries.append({QString(), reaction + u'<' + node + u'>',
                          [&reactors, r, k]() -> QString& { return reactors.ExtentTag(r, k); }});
        }
    }
    ExchangerList& exchangers = t.Exchangers;
    for (int e = 1; e <= exchangers.Count; ++e) {
        const QString name = u'<' + exchangers.Id.value(e) + u'>';
        if (e < exchangers.HtcTag.size())
            entries.append({QString(), KindCode(Kind::HTC) + name, [&exchangers, e]() -> QString& { return exchangers.HtcTag[e]; }});
        if (e < exchangers.HeatDutyTag.size())
            entries.append({QString(), QStringLiteral("Q") + name,
                          [&exchangers, e]() -> QString& { return exchangers.HeatDutyTag[e]; }});
    }
    return entries;
}

QString joined(const QList<int>& switches)
{
    QStringList items;
    for (int s : switches)
        items.append(QString::number(s));
    return items.join(u',');
}

void readSwitches(const QString& text, QList<int>& switches)
{
    // Switches are matched by position, and what cannot be read stays as it is: 4,x,1 over 0,0,0
    // gives 4,0,1. An empty text, as for a missing key, changes nothing, and items beyond the size
    // of the list are ignored.
    const QStringList items = text.split(u',');
    for (int k = 0; k < items.size() && k < switches.size(); ++k) {
        bool ok = false;
        const int value = items.at(k).trimmed().toInt(&ok);
        if (ok)
            switches[k] = value;
    }
}

// Nothing is kept for a task without a name, in library mode or without an
// export target.
bool applies(const TaskModel& task)
{
    return !gTaskFile.Name.trimmed().isEmpty() && !gAppState.LibraryMode && !task.Target.trimmed().isEmpty();
}

bool targetKnown(const TaskModel& task)
{
    const QString id = task.Target.trimmed();
    // The id has to be found both as a target and as a source; an index of 0 or below counts as
    // unknown.
    if (FindTargetIndex(id) > 0 && FindSourceIndex(id) > 0)
        return true;
    ShowError(QStringLiteral("Unknown export target \"") + id + QStringLiteral("\" !"), kProcedure);
    return false;
}

QString fileOf(int vid)
{
    return paths::resolve(VariantFilePath(vid, kExtension));
}

}  // namespace

bool WriteVariantExportConfig(TaskModel& task, int vid)
{
    if (!applies(task) || !targetKnown(task))
        return false;
    // The document starts empty rather than from the old file, so a tag that was cleared vanishes
    // from the file on saving.
    IniDocument doc;
    for (const TagSlot& slot : tagSlots(task)) {
        const QString tag = slot.field().trimmed();
        if (!tag.isEmpty())
            doc.setValue(slot.section, slot.key, tag);
    }
    doc.setValue(kOutSection, QStringLiteral("OUT"), joined(task.OutOfExport));
    doc.setValue(kOutSection, QStringLiteral("OUT2"), joined(task.OutOfExportValues));
    if (doc.save(fileOf(vid)))
        return true;
    Beep();
    return false;
}

bool ReadVariantExportConfig(TaskModel& task, int vid)
{
    const QString file = fileOf(vid);
    // The file is looked for before the target is checked, so a variant without a file brings up
    // no error message.
    if (!applies(task) || !QFile::exists(file) || !targetKnown(task))
        return false;
    IniDocument doc;
    if (!doc.load(file)) {
        Beep();
        return false;
    }
    // No tag is touched until the file has loaded. A slot whose key is missing is cleared, which
    // removes whatever tag the task held there.
    for (const TagSlot& slot : tagSlots(task))
        slot.field() = doc.value(slot.section, slot.key).value_or(QString());
    readSwitches(doc.value(kOutSection, QStringLiteral("OUT")).value_or(QString()), task.OutOfExport);
    readSwitches(doc.value(kOutSection, QStringLiteral("OUT2")).value_or(QString()), task.OutOfExportValues);
    return true;
}

bool EditVariantExportTags(TaskModel& task, int vid)
{
    const QString kind = GetFirstVariableKind();
    if (kind.isEmpty())
        return false;
    // The edit context is global, so it is put aside for the dialog and restored on the way out.
    const EditContext keptEdit = gEdit;
    gEdit = EditContext {};
    gEdit.Kind = 0;
    gEdit.GridKind = kind;
    const TaskModel kept = task;
    // The result is not needed: without a file the dialog starts from the tags the task already
    // holds.
    ReadVariantExportConfig(task, vid);
    // Set beforehand, so that only a dialog that clears the flag counts as confirmed.
    gCancelled = true;
    const bool shown = messages().showModal(QStringLiteral("frmExp"));
    const bool written = shown && !gCancelled && WriteVariantExportConfig(task, vid);
    if (!written)
        task = kept;
    gEdit = keptEdit;
    return written;
}

}  // namespace voran
