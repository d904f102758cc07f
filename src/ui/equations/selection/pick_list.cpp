#include "ui/equations/selection/pick_list.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"

#include <algorithm>
#include <initializer_list>

namespace voran {

namespace {

const QString kOtherId = QStringLiteral("<...>");

bool IsAnyOf(PickCode code, std::initializer_list<PickCode> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void appendRow(StringTable& table, const QString& id, const QString& description)
{
    const int row = table.Upper1() + 1;
    table.Resize(row, table.Upper2());
    table(row, 0) = id;
    if (table.Upper2() >= 1)
        table(row, 1) = description;
}

void appendExtraRow(StringTable& table, ExtraRow extra)
{
    switch (extra) {
    case ExtraRow::None: return;
    case ExtraRow::EmptyWhenNotEmpty:
        if (IsEmptyTable(table))
            return;
        [[fallthrough]];
    case ExtraRow::Empty: appendRow(table, QString(), QString()); return;
    case ExtraRow::Other: appendRow(table, kOtherId, GetText(589)); return;
    case ExtraRow::OtherUnit: appendRow(table, kOtherId, GetText(1790)); return;
    }
}

QString unitCaption(int quantityText)
{
    QString caption = GetText(197);
    if (quantityText > 0)
        caption += QStringLiteral(" (") + GetText(quantityText).toLower() + QLatin1Char(')');
    return caption;
}

// The report-cell reference of the row's item, completed with the last
// component or reactor node taken.
QString itemReference(const QString& kindCode, const QString& id)
{
    QString k = kindCode.endsWith(QLatin1Char('+')) ? kindCode.chopped(1) : kindCode;
    if (IsOneOf(k, {"MF", "HF", "MF+M"}))
        k = QStringLiteral("S");
    auto token = [](const QString& kind, const QString& content) {
        return QLatin1Char('[') + kind + QLatin1Char('<') + content + QStringLiteral(">]");
    };
    QString reference = token(k, id);
    if (IsOneOf(kindCode, {"C", "RN"}))
        return reference;
    if (kindCode == QLatin1String("MF+"))
        reference = BuildComponentToken(Kind::C, reference, token(QStringLiteral("C"), gLastPickedId));
    else if (ParseKind(kindCode) == Kind::NR)
        reference = BuildComponentToken(Kind::NR, token(QStringLiteral("RN"), gLastPickedId), reference);
    gLastPickedId.clear();
    return reference;
}

}  // namespace

QList<int> PickColumnWidths(PickCode kind, int columns)
{
    using P = PickCode;
    if (columns <= 1)
        return {kind == P::QIR ? 7000 : 3000};
    if (columns == 2) {
        if (IsAnyOf(kind, {P::DC, P::DCStar, P::CA, P::CAStar, P::DCA, P::DCAStar, P::NMAStar}))
            return {3500, 1500};
        if (kind == P::FTP)
            return {300, 5700};
        if (kind == P::VARI0)
            return {1000, 4000};
        return {2000, 4000};
    }
    QList<int> widths {2800, 4300, 0};
    // Further columns keep the list's default width.
    while (widths.size() < columns)
        widths.append(-1);
    return widths;
}

PickList BuildPickList(const SelectionRequest& request)
{
    PickList list;
    list.code = request.Code;
    list.kind = FindPickKind(list.code);
    list.table = EmptyStringTable(2);
    if (list.kind) {
        list.table = list.kind->build(request);
        if (!list.table.IsCreated())
            list.table = EmptyStringTable(2);
        appendExtraRow(list.table, list.kind->extra);
    }
    list.empty = IsEmptyTable(list.table);
    if (list.empty)
        return list;
    using P = PickCode;
    if (list.code == P::LV)
        list.table(0, 0).clear();
    if (list.kind->sorted)
        SortArray2DByColumn(0, list.table, 0);
    if (IsAnyOf(list.code, {P::STilde, P::TTilde, P::PTilde, P::XTilde, P::EPSTilde, P::VTilde}))
        appendRow(list.table, QString(), QString());
    list.widths = PickColumnWidths(list.code, list.table.Upper2() + 1);
    return list;
}

int PreselectedRow(const StringTable& table, const QString& id, int itemIndex)
{
    if (IsEmptyTable(table))
        return -1;
    for (int r = 0; r <= table.Upper1(); ++r)
        if (table(r, 0).compare(id, Qt::CaseInsensitive) == 0)
            return r;
    if (itemIndex >= 1 && itemIndex <= table.Upper1() + 1)
        return itemIndex - 1;
    return -1;
}

void TakePickedRow(SelectionRequest& request, const PickList& list, int row)
{
    if (!list.table.Contains(row, 0))
        return;
    request.Id = list.table(row, 0);
    request.Text = list.table.At(row, 1);
    const PickAnswer answer = list.kind ? list.kind->answer : PickAnswer::Plain;
    if (answer == PickAnswer::RowPosition)
        request.ItemIndex = row + 1;
    else if (answer == PickAnswer::HiddenNumber)
        request.ItemIndex = list.table.At(row, 2).trimmed().toInt();
    else if (answer == PickAnswer::VariableKind) {
        // " KIND label ": the kind, then the label; a concentration
        // "W<S1>" or a reaction extent "R1<N5>" is answered as "S1:W", "N5:R1".
        const QString text = request.Id.trimmed();
        const int blank = text.indexOf(QLatin1Char(' '));
        request.ChosenKind = ParseKind(blank < 0 ? text : text.left(blank));
        const QString rest = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
        request.Id = rest;
        if (request.ChosenKind == Kind::C || request.ChosenKind == Kind::NR) {
            const int open = rest.indexOf(QLatin1Char('<'));
            const int close = rest.indexOf(QLatin1Char('>'), open + 1);
            if (open >= 0 && close > open)
                request.Id = rest.mid(open + 1, close - open - 1) + QLatin1Char(':') + rest.left(open);
        }
        if (request.ChosenKind == Kind::C || request.ChosenKind == Kind::RN)
            gLastPickedId = rest;
        return;
    }
    if (request.Code == PickCode::C || request.Code == PickCode::RN)
        gLastPickedId = request.Id;
}

CopyMenu BuildCopyMenu(const SelectionRequest& request, const StringTable& table, int row)
{
    CopyMenu menu;
    const QString id = table.At(row, 0);
    if (id.isEmpty())
        return menu;
    menu.available = true;
    menu.descriptionValue = table.At(row, 1);
    menu.showDescription = !menu.descriptionValue.isEmpty();
    menu.descriptionCaption = GetText(1219) + QStringLiteral("  ") + menu.descriptionValue;
    menu.firstValue = id;
    menu.firstCaption = GetText(1218) + QStringLiteral("  ") + id;
    if (request.Option != 0) {
        menu.firstValue = QStringLiteral("#U:") + itemReference(PickCodeText(request.Code), id);
        menu.firstCaption = GetText(202) + QStringLiteral(":  ") + menu.firstValue;
    }
    return menu;
}

QString PickedItemName(const SelectionRequest& request)
{
    const PickKind* kind = FindPickKind(request.Code);
    if (!kind)
        return QString();
    const CaptionRule& c = kind->caption;
    QString name;
    switch (c.form) {
    case CaptionRule::None: break;
    case CaptionRule::Text: name = GetText(c.a); break;
    case CaptionRule::Paren: name = GetText(c.a) + QStringLiteral(" (") + GetText(c.b).toLower() + QLatin1Char(')'); break;
    case CaptionRule::Dash: name = GetText(c.a) + QStringLiteral(" - ") + GetText(c.b); break;
    case CaptionRule::Dots: name = GetText(c.a) + QStringLiteral("..."); break;
    case CaptionRule::Literal: name = QString::fromLatin1(c.literal); break;
    case CaptionRule::Unit: name = unitCaption(c.a); break;
    case CaptionRule::ReactorNode: {
        const int r = request.ItemIndex;
        const QString node = r >= 1 && r <= gTask.Reactors.Count
                                 ? ValueAt(gTask.Nodes.Id, ValueAt(gTask.Reactors.Node, r))
                                 : QString();
        name = GetText(c.a) + QLatin1Char(' ') + node;
        break;
    }
    }
    return name.trimmed();
}

QString PickerCaption(const SelectionRequest& request)
{
    QString caption = GetText(1789) + QStringLiteral(": ");
    const QString name = PickedItemName(request);
    if (!name.isEmpty())
        caption += QLatin1Char(' ') + name;
    return caption;
}

QString EmptyListTitle(const SelectionRequest& request)
{
    // Lists that do not come from the task carry no task caption.
    using P = PickCode;
    if (IsAnyOf(request.Code,
                {P::DC, P::DCStar, P::EA, P::EAStar, P::CA, P::CAStar, P::DCA, P::DCAStar, P::NMAStar, P::TP, P::TPZ,
                 P::FTP, P::ET, P::ETStar, P::VTP, P::VTPStar, P::MFU, P::HFU, P::CU, P::TU, P::PU, P::XU, P::MU,
                 P::MUStar, P::VU, P::VUStar, P::VLU, P::VLUStar, P::DVU, P::DVUStar, P::DU, P::DUStar, P::HU,
                 P::HUStar, P::LU, P::LUStar, P::SEUStar, P::AU, P::AUStar, P::UU, P::UUStar}))
        return QString();
    return GetFormCaption(false, true);
}

namespace {

// The caption of the Accessories item that makes the variables of a list
// kind (T, P, X, EPS, V, with or without their marks), "Accessories >
// Temperatures"; empty for the other kinds.
QString variableListMenuPath(const QString& kind)
{
    QString base = kind;
    while (base.endsWith(u'*') || base.endsWith(u'~'))
        base.chop(1);
    if (IsOneOf(base, {"TH1", "TH2", "TC1", "TC2", "TID"}))
        base = QStringLiteral("T");
    else if (base == QLatin1String("XID"))
        base = QStringLiteral("X");
    const std::pair<const char*, int> items[] = {{"T", 679}, {"P", 852}, {"X", 850}, {"EPS", 853}, {"V", 1049}};
    for (const auto& [code, text] : items)
        if (base == QLatin1String(code))
            return GetText(728).remove(u'&') + QStringLiteral(" > ") + GetText(text).remove(u'&');
    return QString();
}

}  // namespace

QString EmptyListMessage(const SelectionRequest& request)
{
    const QString name = PickedItemName(request);
    QString message = (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + GetText(1174);
    const QString menu = variableListMenuPath(PickCodeText(request.Code));
    if (!menu.isEmpty())
        message += u'\n' + GetText(9311).arg(menu);
    return message;
}

}  // namespace voran
