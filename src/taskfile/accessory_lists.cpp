#include "taskfile/accessory_lists.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

struct AccessoryKind {
    const char* code;
    int question;
};

constexpr AccessoryKind kKinds[] = {
    {"C", 440}, {"R", 906}, {"F", 910}, {"T", 911}, {"P", 964}, {"X", 965}, {"EPS", 902}, {"V", 1087},
};

// Items the kind counts as present.
int PresentItems(const QString& kind)
{
    int n = GetVariableCount(ParseKind(kind));
    if (kind == QLatin1String("C") && n == 1)
        return 0;  // a composition needs two components
    if (kind == QLatin1String("F") && n <= 0) {
        EnsurePropertyMethods();
        n = gMethodsF2.Count;
    }
    return n;
}

bool OpenEditorOf(const QString& kind)
{
    if (kind == QLatin1String("C"))
        return EditComponents();
    if (kind == QLatin1String("R"))
        return EditReactions();
    if (kind == QLatin1String("F"))
        return EditHeatFunctions();
    return EditVariableList(ParseKind(kind));
}

}  // namespace

bool CheckAccessoryList(const QString& kindCode)
{
    QString kind = kindCode.trimmed().toUpper();
    if (kind.endsWith(QLatin1Char('*')))
        kind.chop(1);
    int question = 0;
    for (const AccessoryKind& k : kKinds)
        if (kind == QLatin1String(k.code))
            question = k.question;
    if (question == 0 || PresentItems(kind) > 0)
        return false;
    const EditContext saved = gEdit;
    bool missing = true;
    if (MsgBox(GetText(question) + QStringLiteral("\n") + GetText(929), MsgButtons::YesNo, MsgIcon::Question,
               GetFormCaption(false, true)) == MsgAnswer::Yes) {
        if (OpenEditorOf(kind))
            gAppState.TaskModified = true;
        missing = PresentItems(kind) <= 0;
    }
    gEdit = saved;
    return missing;
}

bool CheckAccessoryListNested(const QString& kind)
{
    gGridChangedSaved = gGridChanged;
    gGridChanged = 0;
    const bool missing = CheckAccessoryList(kind);
    gGridChanged = gGridChangedSaved;
    return missing;
}

}  // namespace voran
