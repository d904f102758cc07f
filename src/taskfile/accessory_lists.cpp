#include "taskfile/accessory_lists.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"

namespace voran {

namespace {

struct AccessoryKind {
    Kind kind;
    int question;
};

constexpr AccessoryKind kKinds[] = {
    {Kind::C, 440}, {Kind::R, 906}, {Kind::F, 910}, {Kind::T, 911},
    {Kind::P, 964}, {Kind::X, 965}, {Kind::EPS, 902}, {Kind::V, 1087},
};

// Items the kind counts as present.
int PresentItems(Kind kind)
{
    int n = GetVariableCount(kind);
    if (kind == Kind::C && n == 1)
        return 0;  // a composition needs two components
    if (kind == Kind::F && n <= 0) {
        EnsurePropertyMethods();
        n = gMethodsF2.Count;
    }
    return n;
}

bool OpenEditorOf(Kind kind)
{
    if (kind == Kind::C)
        return EditComponents();
    if (kind == Kind::R)
        return EditReactions();
    if (kind == Kind::F)
        return EditHeatFunctions();
    return EditVariableList(kind);
}

}  // namespace

Kind ParseAccessoryListKind(const QString& pickerCode)
{
    QString code = pickerCode.trimmed().toUpper();
    if (code.endsWith(QLatin1Char('*')))
        code.chop(1);
    return ParseKind(code);
}

bool CheckAccessoryList(Kind kind)
{
    int question = 0;
    for (const AccessoryKind& k : kKinds)
        if (kind == k.kind)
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

bool CheckAccessoryListNested(Kind kind)
{
    gGridChangedSaved = gGridChanged;
    gGridChanged = 0;
    const bool missing = CheckAccessoryList(kind);
    gGridChanged = gGridChangedSaved;
    return missing;
}

}  // namespace voran
