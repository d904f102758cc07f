// Reactions, variable lists, heat functions, exchangers, equations and the
// drawing sizes of the older task-file formats.
#include "core/config/config.h"
#include "core/task/task.h"
#include "taskfile/legacy/legacy_format.h"
#include "taskfile/task_file_sections.h"

namespace voran {

namespace {

// Files of the newest older group before this version hold no pre-processing
// record in the variable lists.
constexpr int kFirstVersionWithPreproc = 10603;

// A row has one coefficient for each component, so the components must have been read before any
// reaction.
bool readCoefficients(TaskFileItemReader& r, int reaction)
{
    ReactionList& x = gTask.Reactions;
    for (int c = 1; c <= gTask.Components.Count; ++c)
        if (!r.readDouble(x.Coef(reaction, c)))
            return false;
    return true;
}

bool readReactors(TaskFileItemReader& r, const LegacyFormat& f)
{
    ReactorList& x = gTask.Reactors;
    for (int i = 1; i <= x.Count; ++i) {
        if (!r.readInt16(x.ReactionCount[i]) || !r.readInt16(x.Node[i]))
            return false;
        // The number for the database heat stands between the node and the reaction list, and
        // exists from 8105 on.
        if (f.from(8105) && !r.readInt16(x.DatabaseHeat[i]))
            return false;
        const int reactions = x.ReactionCount.at(i);
        // The count comes from the file and becomes the end of the column index, so it is checked
        // against the second dimension before the loop. With an upper bound of 10, a count of 11
        // or of -1 is refused.
        if (reactions < 0 || reactions > x.Reactions.Upper2()) {
            r.fail(QStringLiteral("A reaction node lists %1 reactions.").arg(reactions));
            return false;
        }
        for (int k = 1; k <= reactions; ++k) {
            if (!r.readInt16(x.Reactions(i, k)))
                return false;
            // From 8106 on numbers and tags alternate: first reaction, its tag, second reaction,
            // its tag.
            if (f.from(8106) && !r.readText(x.ExtentTag(i, k)))
                return false;
        }
    }
    return true;
}

bool readVariableRecord(TaskFileItemReader& r, const LegacyFormat& f, VariableList& v, QList<int>& preproc, int i)
{
    bool read = false;
    // From 7300 on the type stands before the measured value and the value text before the source.
    // In older files both pairs are the other way round, so each form needs its own chain.
    if (f.from(7300)) {
        read = r.readText(v.Name[i]) && r.readText(v.Description[i]) && r.readText(v.Type[i])
            && r.readDouble(v.MeasuredValue[i]) && r.readDouble(v.MaxError[i]) && r.readText(v.ValueText[i])
            && r.readText(v.Source[i]) && (!f.from(7500) || r.readText(v.ExportTag[i]));
    } else {
        read = r.readText(v.Name[i]) && r.readText(v.Description[i]) && r.readDouble(v.MeasuredValue[i])
            && r.readText(v.Type[i]) && r.readDouble(v.MaxError[i]) && r.readText(v.Source[i])
            && r.readText(v.ValueText[i]);
    }
    if (!read)
        return false;
    // Zero stands for files without the record, so the entry is defined whether or not a number
    // follows.
    preproc[i] = 0;
    QString reserved;
    // Version 10602 has no record and 10603 has one, and the group must be 10300 as well.
    const bool withPreproc = f.from(10300) && f.version >= kFirstVersionWithPreproc;
    // The second text is read and dropped; leaving it out would make it the name of the next
    // variable.
    return !withPreproc || (r.readInt16(preproc[i]) && r.readText(reserved));
}

// An equation of the formats before 8.0: no kind.
bool readOldEquationRecord(TaskFileItemReader& r, EquationList& q, int i)
{
    return r.readText(q.Name[i]) && r.readText(q.Description[i]) && r.readText(q.Code[i]);
}

bool readSize(TaskFileItemReader& r, int& size, int configured)
{
    if (!r.readInt16(size))
        return false;
    // A size of zero or below means none was stored: 0 with a configured 12 gives 12, while 9
    // stays 9. There is no upper bound.
    if (size < 1)
        size = configured;
    return true;
}

}  // namespace

bool ReadLegacyReactions(TaskFileItemReader& r)
{
    ReactionList& x = gTask.Reactions;
    return ReadCountedList(r, gLimits.MaxItems, x.Count, [&r, &x](int i) {
        // In this form each reaction is complete in itself, with the coefficients between
        // description and heat. ReadLegacyReactionPart reads them apart from the names.
        return r.readText(x.Name[i]) && r.readText(x.Description[i]) && readCoefficients(r, i)
            && r.readDouble(x.Heat[i]);
    });
}

// The joined part holds both counts first, then the coefficients of all reactions, then all names
// and heats, then the reactors. With 2 reactions and 3 components, six numbers come before the
// first name.
bool ReadLegacyReactionPart(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskModel& t = gTask;
    int reactions = 0;
    if (!ReadListCount(r, gLimits.MaxItems, reactions))
        return false;
    t.Reactions.Count = reactions;
    ResizeModelArrays();
    // Without reactions the part ends here and the file has no reactor count. Reading one would
    // take the next section's first item.
    if (reactions == 0)
        return true;
    int reactors = 0;
    if (!ReadListCount(r, gLimits.MaxNodes, reactors))
        return false;
    t.Reactors.Count = reactors;
    // Resized a second time because the reactor count has only now become known.
    ResizeModelArrays();
    for (int i = 1; i <= reactions; ++i)
        if (!readCoefficients(r, i))
            return false;
    for (int i = 1; i <= reactions; ++i)
        if (!(r.readText(t.Reactions.Name[i]) && r.readText(t.Reactions.Description[i])
              && r.readDouble(t.Reactions.Heat[i])))
            return false;
    return readReactors(r, f);
}

bool ReadLegacyVariableList(TaskFileItemReader& r, const LegacyFormat& f, VariableList& v, QList<int>& preproc)
{
    return ReadCountedList(r, gLimits.MaxItems, v.Count,
                           [&r, &f, &v, &preproc](int i) { return readVariableRecord(r, f, v, preproc, i); });
}

// For a caller that has already read the count and resized the arrays, as the tail of group 7000
// does. ReadLegacyVariableList reads the count itself.
bool ReadLegacyVariableRecords(TaskFileItemReader& r, const LegacyFormat& f, VariableList& v, QList<int>& preproc)
{
    for (int i = 1; i <= v.Count; ++i)
        if (!readVariableRecord(r, f, v, preproc, i))
            return false;
    return true;
}

bool ReadLegacyFunctions(TaskFileItemReader& r)
{
    HeatFunctionList& h = gTask.HeatFunctions;
    return ReadCountedList(r, gLimits.MaxItems, h.Count, [&r, &h](int i) {
        if (!r.readText(h.Name[i]) || !r.readText(h.Description[i]))
            return false;
        // The coefficients are numbered from 0 to 4, five for each function, while the functions
        // are numbered from 1.
        for (int k = 0; k <= 4; ++k)
            if (!r.readDouble(h.Coef(i, k)))
                return false;
        return true;
    });
}

bool ReadLegacyExchangers(TaskFileItemReader& r, const LegacyFormat& f)
{
    ExchangerList& x = gTask.Exchangers;
    return ReadCountedList(r, gLimits.MaxExchangers, x.Count, [&r, &f, &x](int e) {
        if (!(r.readText(x.Id[e]) && r.readText(x.Description[e]) && r.readDouble(x.Area[e])
              && r.readInt16(x.TubePasses[e])))
            return false;
        // Group 7000 has no such flag, so its exchangers get 1. From 7100 on the value in the file
        // replaces it.
        x.Balancing[e] = 1;
        if (f.from(7100) && !r.readInt16(x.Balancing[e]))
            return false;
        if (f.from(8106) && !(r.readText(x.HeatDutyTag[e]) && r.readText(x.HtcTag[e])))
            return false;
        // The cold side comes first in the file. Both ends are read by the same function, so
        // exchanging them would go unnoticed and swap the sides.
        return ReadExchangerEnd(r, x.ColdStream[e], x.ColdIn, x.ColdOut, e)
            && ReadExchangerEnd(r, x.HotStream[e], x.HotIn, x.HotOut, e);
    });
}

bool ReadLegacyEquations(TaskFileItemReader& r, const LegacyFormat& f)
{
    EquationList& q = gTask.Equations;
    return ReadCountedList(r, gLimits.MaxEquations, q.Count, [&r, &f, &q](int i) {
        // Below 8000 the record ends after the code; reading a kind there would take the next
        // equation's name.
        if (!f.from(8000))
            return readOldEquationRecord(r, q, i);
        if (!(r.readText(q.Name[i]) && r.readText(q.Description[i]) && r.readText(q.Code[i])
              && r.readInt16(q.Kind[i])))
            return false;
        // The code is rewritten to the newer spelling: "[WD<3" becomes "[WD4<3". A code that
        // already has "[WD4<" does not match and stays as it is.
        if (f.from(10200))
            q.Code[i].replace(QStringLiteral("[WD<"), QStringLiteral("[WD4<"));
        return true;
    });
}

// Group 7000 reads its count separately, so this runs over the count already stored in the model.
bool ReadLegacyEquationRecords(TaskFileItemReader& r)
{
    EquationList& q = gTask.Equations;
    for (int i = 1; i <= q.Count; ++i)
        if (!readOldEquationRecord(r, q, i))
            return false;
    return true;
}

bool ReadLegacySizes(TaskFileItemReader& r, const LegacyFormat& f)
{
    TaskSizes& s = gTaskSizes;
    if (!(readSize(r, s.FNode, gCfg.FNode) && readSize(r, s.FStrm, gCfg.FStrm) && readSize(r, s.FCom, gCfg.FCom)))
        return false;
    // The fourth size exists from 7400 on; for older files SThick is not touched here.
    return !f.from(7400) || readSize(r, s.SThick, gCfg.SThick);
}

}  // namespace voran
