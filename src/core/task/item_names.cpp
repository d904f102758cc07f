#include "core/task/item_names.h"

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/code_texts.h"
#include "core/util/file_utils.h"

#include <set>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

constexpr CodeText<NameList> kNameListCodes[] = {
    {NameList::S, "S"},     {NameList::E, "E"},     {NameList::N, "N"},     {NameList::G, "G"},
    {NameList::Y, "Y"},     {NameList::C, "C"},     {NameList::R, "R"},     {NameList::F, "F"},
    {NameList::T, "T"},     {NameList::P, "P"},     {NameList::X, "X"},     {NameList::EPS, "EPS"},
    {NameList::V, "V"},     {NameList::SRC, "SRC"}, {NameList::I, "I"},     {NameList::D, "D"},
    {NameList::HD, "HD"},   {NameList::VARI, "VARI"},
};

const CodeTexts<NameList>& nameListCodes()
{
    static const CodeTexts<NameList> codes(kNameListCodes);
    return codes;
}

// The names of a list with index 0 unused; false for a list without them.
bool NamesOfList(NameList list, QStringList& names)
{
    const TaskModel& t = gTask;
    auto of = [&](const QStringList& all, int count) {
        names = QStringList {QString()};
        for (int i = 1; i <= count && i < all.size(); ++i)
            names.append(all.at(i));
        return true;
    };
    auto external = [&](const std::function<QStringList()>& source) {
        names = QStringList {QString()};
        if (source)
            names.append(source());
        return true;
    };
    switch (list) {
    case NameList::S: return of(t.Streams.Name, t.Streams.Count);
    case NameList::E: return of(t.Exchangers.Id, t.Exchangers.Count);
    case NameList::N: return of(t.Nodes.Id, t.Nodes.Count);
    case NameList::G: return of(t.Groups.Name, t.Groups.Count);
    case NameList::Y: return of(t.YieldGroups.Name, t.YieldGroups.Count);
    case NameList::C: return of(t.Components.Name, t.Components.Count);
    case NameList::R: return of(t.Reactions.Name, t.Reactions.Count);
    case NameList::F: return of(t.HeatFunctions.Name, t.HeatFunctions.Count);
    case NameList::T: return of(t.Temperatures.Name, t.Temperatures.Count);
    case NameList::P: return of(t.Pressures.Name, t.Pressures.Count);
    case NameList::X: return of(t.Wetnesses.Name, t.Wetnesses.Count);
    case NameList::EPS: return of(t.Roughnesses.Name, t.Roughnesses.Count);
    case NameList::V: return of(t.Auxiliaries.Name, t.Auxiliaries.Count);
    case NameList::SRC: return external(externalNameLists().sourceNames);
    case NameList::I: return external(externalNameLists().imageIds);
    default: return false;
    }
}

}  // namespace

NameList ParseNameList(const QString& code)
{
    return nameListCodes().parse(code);
}

QString NameListCode(NameList list)
{
    return nameListCodes().text(list);
}

namespace {

struct NameFieldEntry {
    NameField field;
    const char* code;
    int maxLength;
};

constexpr NameFieldEntry kNameFields[] = {
    {NameField::N, "N", 16},          {NameField::S, "S", 16},        {NameField::E, "E", 16},
    {NameField::G, "G", 20},          {NameField::C, "C", 10},        {NameField::R, "R", 10},
    {NameField::F, "F", 10},          {NameField::T, "T", 18},        {NameField::P, "P", 18},
    {NameField::X, "X", 18},          {NameField::EPS, "EPS", 18},    {NameField::V, "V", 18},
    {NameField::SRC, "SRC", 10},      {NameField::I, "I", 16},        {NameField::D, "D", 50},
    {NameField::HD, "HD", 60},        {NameField::VARI, "VARI", 50},  {NameField::UE, "UE", 16},
    {NameField::UDE, "UDE", 16},      {NameField::UF, "UF", 16},      {NameField::H, "H", 10},
    {NameField::TP, "TP", 1},         {NameField::LN, "LN", 40},      {NameField::Text3, "3", 3},
    {NameField::Text4, "4", 4},       {NameField::Text12, "12", 12},  {NameField::Text16, "16", 16},
    {NameField::Text30, "30", 30},    {NameField::Text60, "60", 60},  {NameField::Text90, "90", 90},
};

const NameFieldEntry* EntryOf(NameField field)
{
    for (const auto& entry : kNameFields)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

}  // namespace

NameField ParseNameField(const QString& code)
{
    const QString k = code.trimmed().toUpper();
    for (const auto& entry : kNameFields)
        if (k == QLatin1String(entry.code))
            return entry.field;
    return NameField::None;
}

QString NameFieldCode(NameField field)
{
    const NameFieldEntry* entry = EntryOf(field);
    return entry ? QLatin1String(entry->code) : QString();
}

NameField NameFieldOf(Kind kind)
{
    return ParseNameField(KindCode(kind));
}

NameField NameFieldOf(NameList list)
{
    return ParseNameField(NameListCode(list));
}

int GetNameMaxLength(NameField field)
{
    const NameFieldEntry* entry = EntryOf(field);
    return entry ? entry->maxLength : 0;
}

void TruncateToNameLength(NameField field, QString& text, QString& previous, int& keyCode)
{
    const int limit = GetNameMaxLength(field);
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

bool IsNameUnique(const QString& name, NameList list, int ownIndex, bool show)
{
    if (list == NameList::VARI)
        return true;
    QStringList names;
    if (!NamesOfList(list, names)) {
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
    if (list == NameList::N && name.compare(QLatin1String(kEnvironmentNodeName), Qt::CaseInsensitive) == 0)
        unique = false;
    if (!unique && show)
        ShowError(TakenNameMessage(name));
    return unique;
}

QString TakenNameMessage(const QString& name)
{
    return GetText(425) + QStringLiteral(" '") + name + QStringLiteral("' ") + GetText(426) + kCrLf + GetText(424);
}

QString GetFreeItemName(NameList list)
{
    QStringList names;
    if (!NamesOfList(list, names)) {
        Beep();
        return QString();
    }
    return GetFreeNumberedName(NameListCode(list), names);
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
    const NameList list = ParseNameList(prefix.trimmed().toUpper());
    // A name the uniqueness test refuses (another list of the kind holding
    // it) moves on to the next free number; the search is bounded.
    for (int n = 1; n <= last + gLimits.MaxStreams; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!taken.count(n) && IsNameUnique(candidate, list, ownIndex, false))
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
