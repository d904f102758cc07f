#include "equations/language/equation_forms.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/language/equation_tokens.h"
#include "equations/language/method_names.h"
#include "equations/language/token_fields.h"
#include "equations/tables/strap_tables.h"

namespace voran {

namespace {

const char* const kResultCodes[] = {"QMIN", "CHI", "IT", "STAT", "FREE", "RED", "UO", "VARI", "QMIN2", "INDEP"};

// The kind code under which FindVariableIndex and GetVariableName address a list.
QString KindOfList(RefList list)
{
    switch (list) {
    case RefList::Stream: return QStringLiteral("S");
    case RefList::Component: return QStringLiteral("MWC");
    case RefList::Temperature: return QStringLiteral("T");
    case RefList::Pressure: return QStringLiteral("P");
    case RefList::Wetness: return QStringLiteral("X");
    case RefList::Roughness: return KindCode(Kind::EPS);
    case RefList::Auxiliary: return QStringLiteral("V");
    case RefList::Exchanger: return QStringLiteral("E");
    case RefList::Node: return QStringLiteral("N");
    case RefList::Reaction: return QStringLiteral("R");
    case RefList::Reactor: return QStringLiteral("RN");
    case RefList::HeatFunction: return QStringLiteral("F");
    case RefList::Equation: return KindCode(Kind::UE);
    case RefList::None: break;
    }
    return QString();
}

// Highest item number whose slot exists in the task's arrays.
int LastSlot(const TaskModel& t, RefList list)
{
    auto last = [](qsizetype size) { return int(size) - 1; };
    switch (list) {
    case RefList::Stream: return last(t.Streams.Name.size());
    case RefList::Component: return last(t.Components.Name.size());
    case RefList::Temperature: return last(t.Temperatures.Name.size());
    case RefList::Pressure: return last(t.Pressures.Name.size());
    case RefList::Wetness: return last(t.Wetnesses.Name.size());
    case RefList::Roughness: return last(t.Roughnesses.Name.size());
    case RefList::Auxiliary: return last(t.Auxiliaries.Name.size());
    case RefList::Exchanger: return last(t.Exchangers.Id.size());
    case RefList::Node: return last(t.Nodes.Id.size());
    case RefList::Reaction: return last(t.Reactions.Name.size());
    case RefList::Reactor: return std::min(t.Reactors.Count, last(t.Reactors.Node.size()));
    case RefList::HeatFunction: return last(t.HeatFunctions.Name.size());
    case RefList::Equation: return last(t.Equations.Name.size());
    case RefList::None: break;
    }
    return 0;
}

// Conversion of the parts of one token; collects unknown names.
class PartConverter {
public:
    PartConverter(const TaskModel& task, const QString& kind, const QString& content, QList<UnknownTokenItem>* unknown)
        : task_(task), kind_(kind), content_(content), unknown_(unknown)
    {
    }

    QString ItemToStored(RefList list, const QString& name)
    {
        if (name.trimmed().isEmpty())
            return QStringLiteral("0");
        const int i = list == RefList::None ? 0 : FindVariableIndex(task_, ParseKind(KindOfList(list)), name.trimmed());
        if (i > 0)
            return QString::number(i);
        Unknown(name);
        return name;
    }

    QString ItemToDisplay(RefList list, const QString& part) const
    {
        int n = 0;
        if (!ParsePartNumber(part, n))
            return part;  // not a number: keep what is there
        n = std::abs(n);
        if (list == RefList::None || n < 1 || n > LastSlot(task_, list))
            return QString();
        return GetVariableName(task_, ParseKind(KindOfList(list)), n);
    }

    // Reactions are named by their position in a reactor's list.
    QString ReactionToStored(const QString& nodeName, const QString& name)
    {
        if (name.trimmed().isEmpty())
            return QStringLiteral("0");
        const int i = FindVariableIndex(task_, Kind::NR, nodeName.trimmed(), name.trimmed());
        if (i > 0)
            return QString::number(i);
        Unknown(name);
        return name;
    }

    QString ReactionToDisplay(const QString& reactorPart, const QString& part) const
    {
        int reactor = 0, pos = 0;
        if (!ParsePartNumber(part, pos))
            return part;
        if (!ParsePartNumber(reactorPart, reactor) || reactor < 1 || reactor > LastSlot(task_, RefList::Reactor) ||
            pos < 1 || pos > task_.Reactors.ReactionCount.value(reactor))
            return QString();
        return GetVariableName(task_, Kind::NR, reactor, pos);
    }

    void Unknown(const QString& name)
    {
        if (unknown_)
            unknown_->append(UnknownTokenItem{TokenText(kind_, content_), name.trimmed()});
    }

private:
    const TaskModel& task_;
    QString kind_;
    QString content_;
    QList<UnknownTokenItem>* unknown_;
};

QString ConvertParts(const TaskModel& task, const QString& kind, const QString& content, bool toIndex,
                     QList<UnknownTokenItem>* unknown)
{
    const QStringList parts = TokenParts(content);
    const TokenShape* shape = FindTokenShape(kind, int(parts.size()));
    PartConverter conv(task, kind, content, unknown);
    if (!shape) {
        if (toIndex)
            conv.Unknown(content);
        return content;
    }
    QStringList out;
    const bool waterMethod = shape->parts.first().role == PartRole::WaterMethod;
    // F and EM tokens are stored with all their parts.
    const bool fullLength = toIndex && (waterMethod || shape->kinds.contains(QStringLiteral("EM")));
    const int count = fullLength ? int(shape->parts.size()) : int(parts.size());
    for (int i = 0; i < count; ++i) {
        const QString part = parts.value(i);
        const TokenPartRule& rule = shape->parts.at(i);
        switch (rule.role) {
        case PartRole::Item:
            out.append(toIndex ? conv.ItemToStored(rule.list, part) : conv.ItemToDisplay(rule.list, part));
            break;
        case PartRole::WaterMethod:
            if (toIndex) {
                const int m = WaterMethodFromDisplay(part, parts.mid(1));
                if (m > 0) {
                    out.append(QStringLiteral("-") + QString::number(m));
                } else {
                    conv.Unknown(part);
                    out.append(part);
                }
            } else {
                out.append(WaterMethodToDisplay(part, [&](int j) { return conv.ItemToDisplay(shape->parts.at(j).list, parts.value(j)); }));
            }
            break;
        case PartRole::Method: {
            const bool inner = shape->parts.size() > 1;
            if (toIndex) {
                const int k = MethodFromDisplay(rule.methods, part);
                if (k < 0) {
                    conv.Unknown(part);
                    out.append(part);
                } else {
                    out.append(inner ? MethodPart(k) : QString::number(k));
                }
            } else {
                int k = 0;
                out.append(ParsePartNumber(part, k) ? MethodToDisplay(rule.methods, std::abs(k)) : part);
            }
            break;
        }
        case PartRole::ReactionOfReactor:
            out.append(toIndex ? conv.ReactionToStored(parts.value(i - 1), part)
                               : conv.ReactionToDisplay(parts.value(i - 1), part));
            break;
        case PartRole::ResultCode:
            if (toIndex) {
                const int n = ResultCodeNumber(part);
                if (n == 0)
                    conv.Unknown(part);
                out.append(n > 0 ? QString::number(n) : part);
            } else {
                int n = 0;
                out.append(ParsePartNumber(part, n) ? ResultCodeName(n) : part);
            }
            break;
        case PartRole::PsenItem:
        case PartRole::PsenSub: {
            RefList sub = RefList::None;
            const RefList item = PsenItemList(parts.value(rule.role == PartRole::PsenItem ? i - 1 : i - 2), &sub);
            const RefList list = rule.role == PartRole::PsenItem ? item : sub;
            if (part.trimmed().isEmpty() || list == RefList::None)
                out.append(part);
            else
                out.append(toIndex ? conv.ItemToStored(list, part) : conv.ItemToDisplay(list, part));
            break;
        }
        case PartRole::AuxTableItem: {
            QString id;
            TokenTableMarker(kind, &id);
            const RefList list = ListOfQuantityKind(GetAuxTableXKind(id));
            if (list == RefList::None) {
                if (toIndex)
                    conv.Unknown(kind);
                out.append(part);
            } else {
                out.append(toIndex ? conv.ItemToStored(list, part) : conv.ItemToDisplay(list, part));
            }
            break;
        }
        case PartRole::Zero:
            if (toIndex)
                out.append(QStringLiteral("0"));
            break;
        case PartRole::KindCode:
        case PartRole::Literal:
            out.append(part);
            break;
        }
    }
    return JoinTokenParts(out);
}

}  // namespace

QString ConvertTokenContent(const QString& kind, const QString& content, bool toIndex, QList<UnknownTokenItem>* unknown)
{
    return ConvertParts(gTask, kind.trimmed(), content, toIndex, unknown);
}

QString ConvertExpression(const QString& text, bool toIndex, QList<UnknownTokenItem>* unknown)
{
    return ConvertExpression(gTask, text, toIndex, unknown);
}

QString ConvertExpression(const TaskModel& task, const QString& text, bool toIndex, QList<UnknownTokenItem>* unknown)
{
    const QString upper = text.trimmed().toUpper();
    if (upper.isEmpty())
        return QString();
    EnsurePropertyMethods();
    QString out = RewriteTokenContents(upper, [&](const EquationToken& token) {
        return ConvertParts(task, token.kind.trimmed(), token.content, toIndex, unknown);
    });
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

bool ToStoredForm(const QString& displayText, QString& stored, QString* message)
{
    QList<UnknownTokenItem> unknown;
    stored = ConvertExpression(displayText, true, &unknown);
    if (message)
        *message = unknown.isEmpty() ? QString() : UnknownItemsMessage(unknown);
    return unknown.isEmpty();
}

QString UnknownItemsMessage(const QList<UnknownTokenItem>& unknown)
{
    QString text = GetText(9101) + QLatin1Char(':');
    QStringList seen;
    for (const UnknownTokenItem& u : unknown) {
        if (seen.contains(u.token))
            continue;
        seen.append(u.token);
        text += QStringLiteral("\r\n") + u.token;
    }
    return text;
}

int ResultCodeNumber(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    for (int i = 0; i < 10; ++i)
        if (c == QLatin1String(kResultCodes[i]))
            return i + 1;
    return 0;
}

QString ResultCodeName(int number)
{
    return number >= 1 && number <= 10 ? QString::fromLatin1(kResultCodes[number - 1]) : QString();
}

}  // namespace voran
