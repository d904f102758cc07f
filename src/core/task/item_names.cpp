#include "core/task/item_names.h"

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/file_utils.h"
#include "core/util/text_basics.h"

#include <set>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The names of a kind's list with index 0 unused; false for a kind without one.
bool NamesOfKind(const QString& k, QStringList& names)
{
    const TaskModel& t = gTask;
    const struct {
        const char* kind;
        const QStringList* names;
        int count;
    } lists[] = {
        {"S", &t.Streams.Name, t.Streams.Count},
        {"E", &t.Exchangers.Id, t.Exchangers.Count},
        {"N", &t.Nodes.Id, t.Nodes.Count},
        {"G", &t.Groups.Name, t.Groups.Count},
        {"Y", &t.YieldGroups.Name, t.YieldGroups.Count},
        {"C", &t.Components.Name, t.Components.Count},
        {"R", &t.Reactions.Name, t.Reactions.Count},
        {"F", &t.HeatFunctions.Name, t.HeatFunctions.Count},
        {"T", &t.Temperatures.Name, t.Temperatures.Count},
        {"P", &t.Pressures.Name, t.Pressures.Count},
        {"X", &t.Wetnesses.Name, t.Wetnesses.Count},
        {"EPS", &t.Roughnesses.Name, t.Roughnesses.Count},
        {"V", &t.Auxiliaries.Name, t.Auxiliaries.Count},
    };
    for (const auto& l : lists) {
        if (k != QLatin1String(l.kind))
            continue;
        names = QStringList {QString()};
        for (int i = 1; i <= l.count && i < l.names->size(); ++i)
            names.append(l.names->at(i));
        return true;
    }
    auto external = [&](const std::function<QStringList()>& source) {
        names = QStringList {QString()};
        if (source)
            names.append(source());
        return true;
    };
    if (k == QLatin1String("SRC"))
        return external(externalNameLists().sourceNames);
    if (k == QLatin1String("I"))
        return external(externalNameLists().imageIds);
    return false;
}

}  // namespace

int GetNameMaxLength(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if (IsOneOf(k, {"N", "S", "E", "UE", "UDE", "UF", "I"}))
        return 16;
    if (IsOneOf(k, {"D", "VARI"}))
        return 50;
    if (k == QLatin1String("G"))
        return 20;
    if (IsOneOf(k, {"C", "R", "F", "H", "SRC"}))
        return 10;
    if (IsOneOf(k, {"T", "P", "X", "EPS", "V"}))
        return 18;
    if (k == QLatin1String("TP"))
        return 1;
    if (k == QLatin1String("LN"))
        return 40;
    if (k == QLatin1String("HD"))
        return 60;
    if (IsOneOf(k, {"3", "4", "12", "16", "30", "60", "90"}))
        return k.toInt();
    return 0;
}

void TruncateToNameLength(const QString& kind, QString& text, QString& previous, int& keyCode)
{
    const int limit = GetNameMaxLength(kind);
    if (limit <= 0 || keyCode == 8 || keyCode == 13 || keyCode == 27 || text.size() <= limit)
        return;
    text.truncate(limit);
    previous = text;
    keyCode = 0;
    Beep();
}

ExternalNameLists& externalNameLists()
{
    static ExternalNameLists lists;
    return lists;
}

bool IsNameUnique(const QString& name, const QString& kind, int ownIndex, bool show)
{
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("VARI"))
        return true;
    QStringList names;
    if (!NamesOfKind(k, names)) {
        Beep();
        return true;
    }
    bool unique = true;
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            unique = i == ownIndex;
            break;
        }
    }
    if (k == QLatin1String("N") && name.compare(QLatin1String(kEnvironmentNodeName), Qt::CaseInsensitive) == 0)
        unique = false;
    if (!unique && show)
        ShowError(TakenNameMessage(name));
    return unique;
}

QString TakenNameMessage(const QString& name)
{
    return GetText(425) + QStringLiteral(" '") + name + QStringLiteral("' ") + GetText(426) + kCrLf + GetText(424);
}

QString GetFreeItemName(const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    QStringList names;
    if (!NamesOfKind(k, names)) {
        Beep();
        return QString();
    }
    return GetFreeNumberedName(k, names);
}

QString GetFreeNumberedName(const QString& prefix, const QStringList& names, int ownIndex)
{
    std::set<int> taken;
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = name.mid(prefix.size());
        bool ok = !digits.isEmpty();
        for (QChar c : digits)
            ok = ok && c.isDigit() && c.unicode() < 128;
        const int n = ok ? digits.toInt(&ok) : 0;
        if (ok && n >= 1 && n <= gLimits.MaxStreams)
            taken.insert(n);
    }
    const int last = taken.empty() ? 1 : *taken.rbegin() + 1;
    // A name the uniqueness test refuses (another list of the kind holding
    // it) moves on to the next free number; the search is bounded.
    for (int n = 1; n <= last + gLimits.MaxStreams; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!taken.count(n) && IsNameUnique(candidate, prefix, ownIndex, false))
            return candidate;
    }
    return prefix + QString::number(last);
}

QString GetFreeNameInArray(const QString& prefix, const QStringList& names, int count)
{
    for (int n = 1; n <= count + 1; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!names.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return prefix + QString::number(count + 1);
}

bool IsAllowedFolderName(const QString& name, bool quiet)
{
    static const char* const reserved[] = {"VORAN", "REPORT", "VUSER", "TEMPOR"};
    const QString base = GetFileBaseName(name).trimmed().toUpper();
    bool allowed = !base.endsWith(QLatin1String("@V"));
    for (const char* r : reserved)
        allowed = allowed && base != QLatin1String(r);
    if (allowed || quiet)
        return allowed;
    // Every reserved name is listed, so that the user can tell what to avoid.
    QString message = GetText(940);
    for (const char* r : reserved)
        message += kCrLf + QStringLiteral("    ") + QLatin1String(r);
    message += kCrLf + QStringLiteral("    ...@V") + kCrLf + kCrLf + GetText(941);
    ShowError(message);
    return false;
}

}  // namespace voran
