/*
 * Turns button clicks into pieces of equation text. A fixed token goes straight to the inserter
 * callback, while a reference button first runs one or more modal dialogs and builds a bracketed
 * reference from their answers. Those dialogs exchange data with this code through the globals
 * gSelection, gUdeDraft and gCancelled, so each helper fills its request before opening a dialog
 * and the callers put back what they changed. The constructor creates the buttons without
 * reference captions; DescPanel supplies these, and UpdateStates enables the buttons from the
 * lists in gTask and the editor kind.
 */
#include "ui/equations/ude/token_panel.h"

#include "core/appinfo/appinfo.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "scenarios/scenarios.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "editing/editing.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/concentration_limit_dialog.h"
#include "ui/equations/ude/ude_lists.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <exception>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// An empty language text counts as missing, so that a button does not end up without a caption.
QString TextOr(int n, const char* fallback)
{
    const QString s = T(n);
    return s.isEmpty() ? QLatin1String(fallback) : s;
}

// The picker's reference mode for the time of a button's picks; the
// editor's value comes back whatever happens.
class OptionScope {
public:
    explicit OptionScope(int option) : saved_(gSelection.Option) { gSelection.Option = option; }
    ~OptionScope() { gSelection.Option = saved_; }

private:
    int saved_;
};

// The fixed tokens: name, caption, inserted text, tool tip (0 none).
struct FixedToken {
    const char* name;
    const char* caption;
    const char* text;
    int tip;
};

// The order is the layout: entry i goes to row 1 + i / 8, column i % 8, so a new entry in the
// middle shifts all later ones. Rows 1 to 4 have room for 32 entries before they meet the heading
// in row 5. An inserted text ending in "()" gets the caret between its parentheses.
const FixedToken kFixedTokens[] = {
    {"cmd7", "7", "7", 0}, {"cmd8", "8", "8", 0}, {"cmd9", "9", "9", 0}, {"cmdDivide", "/", "/", 0},
    {"cmdLeft", "(", "(", 0}, {"cmdRight", ")", ")", 0}, {"cmdExp", "exp", "EXP()", 0}, {"cmdLN", "ln", "LN()", 0},
    {"cmd4", "4", "4", 0}, {"cmd5", "5", "5", 0}, {"cmd6", "6", "6", 0}, {"cmdMultiply", "*", "*", 0},
    {"cmdX2", "^2", "^2", 0}, {"cmdPower", "^", "^", 0}, {"cmdLOG", "log", "LOG()", 0}, {"cmd10X", "10^", "10^()", 0},
    {"cmd1", "1", "1", 0}, {"cmd2", "2", "2", 0}, {"cmd3", "3", "3", 0}, {"cmdMinus", "-", "-", 0},
    {"cmdSQRT", "sqr", "SQR()", 0}, {"cmdABS", "abs", "ABS()", 0}, {"cmdSGN", "sng", "SGN()", 0},
    {"cmd0", "0", "0", 0}, {"cmdDot", ".", ".", 0}, {"cmdPlus", "+", "+", 0},
};

// Laid out four to a row from row 6. The tip is the number of a language text, which DescPanel
// looks up.
const FixedToken kLogicalTokens[] = {
    {"cmdLeft2", "{", "{", 2140}, {"cmdRight2", "}", "}", 2141}, {"cmdAND", ".AND.", ".AND.", 2142},
    {"cmdOR", ".OR.", ".OR.", 2143},  {"cmdGT", ".GT.", ".GT.", 2144},  {"cmdGE", ".GE.", ".GE.", 2145},
    {"cmdEQ", ".EQ.", ".EQ.", 2146},  {"cmdNE", ".NE.", ".NE.", 2147},  {"cmdLE", ".LE.", ".LE.", 2148},
    {"cmdLT", ".LT.", ".LT.", 2149},
};

// The reference buttons by group, in their order on the panel.
const char* const kIndependent[] = {"cmdMF", "cmdHF", "cmdC", "cmdT", "cmdP", "cmdX", "cmdEPS", "cmdV"};
const char* const kModels[] = {"cmdUE", "cmdQ", "cmdHTC", "cmdRE", "cmdLMTD", "cmdBest", "cmdBest2"};
// Filled row by row into two columns, so neighbours in this list stand side by side.
const char* const kProperties[] = {"cmdMW", "cmdMWC", "cmdSP", "cmdST", "cmdStrp", "cmdMD",
                                   "cmdMDV", "cmdAT", "cmdF",  "cmdS",  "cmdD"};
const char* const kCalculated[] = {"cmdPS"};
// The constructor places these with a fixed count of 2, which must change together with this list.
const char* const kLimits[] = {"cmdMF2", "cmdC2"};
// The equation wizards, which write whole equations.
const char* const kWizards[] = {"cmdHTC2", "cmdMol", "cmdDry", "cmdTE", "cmdStod"};

// Picks whose answer is an ID only (tables, the pass arrangement, the medium).
bool PickId(PickCode kind, QString& id, int& index, int option, int itemIndex = 0)
{
    // The request is a global shared by all picks, so its fields are written afresh each time. A
    // ChosenKind left from an earlier pick would otherwise name the next token in PickToken.
    gSelection.Code = kind;
    gSelection.Id.clear();
    gSelection.Text.clear();
    gSelection.ChosenKind = Kind::None;
    gSelection.ItemIndex = itemIndex;
    gSelection.Option = option;
    // Set before the dialog opens, so that a dialog closed without an explicit acceptance counts
    // as cancelled.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec")) || gCancelled)
        return false;
    // The outputs are written only after an accepted pick; on a cancel the caller's values stay as
    // they were.
    id = gSelection.Id;
    index = gSelection.ItemIndex;
    return true;
}

// An auxiliary table read at a variable: "[#" table "<" variable ">]".
bool PickAuxiliaryTableToken(QString& token)
{
    // Both picks below write the picker's option and leave it so; the scope restores it on each
    // way out.
    const OptionScope scope(0);
    QString table;
    int index = 0;
    if (!PickId(PickCode::AUX, table, index, 0))
        return false;
    // The table is read at a variable of the quantity of its X unit.
    StrapTableUnits units;
    if (!ReadStrapTableUnits(table, QStringLiteral("AUX"), units))
        return false;
    QString variable;
    int row = 0;
    // The unit kind read from the table decides which variable list opens, so the table has to be
    // picked first.
    if (!PickToken(ParsePickCode(units.xKind), variable, row, 0))
        return false;
    // The variable comes as a full reference and only its name is kept: table 3 and "[T<T1>]" give
    // "[#3<T1>]".
    token = QStringLiteral("[#") + table + u'<' + ContentOf(variable) + QStringLiteral(">]");
    return true;
}

// A dialog that answers with a text in display form in gUdeDraft.Code(0);
// the request code, if any, goes to it in Name(0). `what` names the
// dialog while it is not built.
bool DialogToken(const QString& form, const QString& request, const QString& what, QString& token)
{
    // Without a request code, Name[0] keeps what it held.
    if (!request.isEmpty())
        gUdeDraft.Name[0] = request;
    // Emptied first, so that an older draft text cannot pass for this dialog's answer.
    gUdeDraft.Code[0].clear();
    gCancelled = true;
    // A false result is reported as a dialog that is not available. A cancel is recognised further
    // down, by the empty text.
    if (!messages().showModal(form)) {
        ShowInfo(NotYetAvailableText(what));
        return false;
    }
    // The text is taken over and the draft slot emptied again, so nothing of this exchange stays
    // behind in gUdeDraft.
    token = gUdeDraft.Code[0];
    gUdeDraft.Code[0].clear();
    return !token.isEmpty();
}

// The average of variables of one kind chosen in the multi-selection list.
bool PickAveragingToken(const QString& what, QString& token)
{
    // The whole request is saved, not just the option, because the two steps also change its code,
    // ID, text and row. The copy is declared before the guard that refers to it and so outlives
    // it.
    const SelectionRequest saved = gSelection;
    const auto restore = qScopeGuard([&saved] { gSelection = saved; });
    QString kind;
    int index = 0;
    if (!PickId(PickCode::AVGVAR, kind, index, 0))
        return false;
    // The first list answers with a kind code as its ID; parsed, it becomes the code of the second
    // list.
    gSelection.Code = ParsePickCode(kind);
    gSelection.Text.clear();
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec2"))) {
        ShowInfo(NotYetAvailableText(what));
        return false;
    }
    // Accepting the list with nothing chosen counts as a cancel, which avoids an average of no
    // variables.
    if (gCancelled || gSelection.Text.isEmpty())
        return false;
    token = QStringLiteral("[AVG(") + gSelection.Text + QStringLiteral(")]");
    return true;
}

// "[kind<name:sub>]" as the three parts of a sensitivity reference; sub is
// empty for a plain variable.
QString SensitivityParts(const QString& reference)
{
    // Expects a reference with a "<". For "[C<FEED:H2O>]" it stands at 2, so mid(1, 1) gives "C"
    // and the result is "C:FEED:H2O"; "[T<T1>]" gives "T:T1:", with the last colon kept.
    const int open = reference.indexOf(u'<');
    const QString kind = reference.mid(1, open - 1);
    const QString content = ContentOf(reference);
    // Only the first colon divides the content; further ones stay in the last part.
    const int colon = content.indexOf(u':');
    const QString itemName = colon < 0 ? content : content.left(colon);
    const QString sub = colon < 0 ? QString() : content.mid(colon + 1);
    return kind + u':' + itemName + u':' + sub;
}

bool SensitivityPicks(QString& token)
{
    // A stored variant first, so that its results and statuses fill the lists.
    if (GetVariantCount() > 0) {
        // The variant pick overwrites the request, which is put back below before the answer is
        // tested, so a cancel restores it too. The ID must be read before that.
        const SelectionRequest saved = gSelection;
        gSelection.Code = PickCode::VARI0;
        gSelection.Id = QStringLiteral("0");  // the base task stands first
        gSelection.Text.clear();
        gSelection.ItemIndex = 0;
        gSelection.Option = 0;
        gCancelled = true;
        const bool picked = messages().showModal(QStringLiteral("frmSelec")) && !gCancelled;
        // The base task's "0", like a text that is no number, becomes 0 here, and then nothing is
        // loaded.
        const int variant = gSelection.Id.trimmed().toInt();
        gSelection = saved;
        if (!picked)
            return false;
        // This overwrites the global task. PickSensitivityToken holds the copy that brings it
        // back, so this function must not be called without that caller's guard.
        if (variant > 0 && !LoadVariant(gTask, variant, gTask)) {
            Beep();
            MsgBox(GetText(2051) + u' ' + QString::number(variant), MsgButtons::Ok, MsgIcon::Critical,
                   WithoutAmpersand(758));
            return false;
        }
    }
    QString unmeasured;
    QString measured;
    int unmeasuredRow = 0;
    int measuredRow = 0;
    // A cancel in the first list skips the second.
    if (!PickToken(PickCode::PSN, unmeasured, unmeasuredRow, 0)
        || !PickToken(PickCode::PSM, measured, measuredRow, 0))
        return false;
    // The empty third part keeps its colon, so the parts hold their places: "[T<T1>]" and
    // "[S<FEED>]" give "[PSEN<T:T1::S:FEED:>]".
    token = QStringLiteral("[PSEN<") + SensitivityParts(unmeasured) + u':' + SensitivityParts(measured)
            + QStringLiteral(">]");
    return true;
}

// The sensitivity of an unmeasured to a measured variable:
// "[PSEN<" kind ":" name ":" sub ":" kind ":" name ":" sub ">]".
bool PickSensitivityToken(QString& token)
{
    // The picks may load a variant into the task: the task as it was comes
    // back whatever happens.
    const OptionScope scope(0);
    // The copy must be complete before the guard exists, since the guard writes it back
    // unconditionally. Afterwards the backup is replaced by an empty model, which drops the second
    // copy of the task.
    gTaskBeforeCalc = gTask;
    const auto restore = qScopeGuard([] {
        gTask = gTaskBeforeCalc;
        gTaskBeforeCalc = TaskModel {};
    });
    // The call comes from a button's click handler, and Qt does not support exceptions passing
    // through its event loop. The error is reported while the task may still hold the variant; the
    // guard restores it on return.
    try {
        return SensitivityPicks(token);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("IsCodePSEN"), QString(), {0, QString::fromLocal8Bit(e.what())});
        return false;
    }
}

}  // namespace

// Computes the new text and caret without touching any widget; the caller's text stays unchanged.
TextInsertion InsertToken(const QString& text, int selectionStart, int selectionLength, const QString& token)
{
    QString current = text;
    // Only the exact text "0" is replaced; "0.5" or "10" is kept. The selection referred to the
    // dropped text, so it is reset as well.
    if (current == QLatin1String("0")) {
        current.clear();
        selectionStart = 0;
        selectionLength = 0;
    }
    // The start is limited first because the limit of the length depends on it. In the other order
    // size minus start could be negative, and std::clamp requires an upper bound not below the
    // lower one.
    selectionStart = std::clamp(selectionStart, 0, int(current.size()));
    selectionLength = std::clamp(selectionLength, 0, int(current.size()) - selectionStart);
    TextInsertion result;
    result.text = current.left(selectionStart) + token + current.mid(selectionStart + selectionLength);
    // "LN()" inserted at 2 into "2*" gives "2*LN()" with the caret at 2 + 4 - 1 = 5, between the
    // parentheses.
    result.caret = selectionStart + int(token.size()) - (token.endsWith(QLatin1String("()")) ? 1 : 0);
    return result;
}

// On entry index is the row to preselect, on success the row picked. The option stays set in
// gSelection afterwards, so callers that care hold an OptionScope.
bool PickToken(PickCode kind, QString& token, int& index, int option)
{
    QString id;
    int picked = index;
    if (!PickId(kind, id, picked, option, index))
        return false;
    // The sensitivity lists answer with the chosen variable's kind; the
    // others' token is named by the list's code.
    QString k = gSelection.ChosenKind != Kind::None ? KindCode(gSelection.ChosenKind) : PickCodeText(gSelection.Code);
    // Only a plus at the very end is dropped. "MF+M" keeps its inner plus and therefore needs its
    // own comparison below.
    if (k.endsWith(u'+'))
        k.chop(1);
    if (ParseKind(k) == Kind::MF || ParseKind(k) == Kind::HF || k == QLatin1String("MF+M"))
        k = QStringLiteral("S");
    if (ParseKind(k) == Kind::UE) {
        // The equation's text is copied into the token rather than referred to. The parentheses
        // keep it one operand: "A+B" put after "2*" reads "2*(A+B)".
        const int e = FindEquationByName(id);
        token = u'(' + ConvertExpression(gTask.Equations.Code.value(e), false) + u')';
    } else {
        token = u'[' + k + u'<' + id + QStringLiteral(">]");
    }
    index = picked;
    return true;
}

// Builds the grid: keypad and conditions in columns 0 to 7, then the groups in 9, 11, 13 to 14, 16
// and 18, with narrow gap columns between them. Headings and reference buttons have no text until
// DescPanel runs, and the click handlers use the callbacks only when clicked, so these may be set
// later.
UdeTokenPanel::UdeTokenPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    auto heading = [this](const char* name) {
        auto* label = NamedControl<QLabel>(this, name);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    // Standard tokens: a keypad of eight columns.
    grid->addWidget(heading("lblStandard"), 0, 0, 1, 8);
    int i = 0;
    for (const FixedToken& t : kFixedTokens) {
        QPushButton* b = addButton(t.name, QLatin1String(t.caption));
        b->setFixedWidth(TwipsToPixels(600));
        const QString text = QLatin1String(t.text);
        connect(b, &QPushButton::clicked, this, [this, text] { insert(text); });
        // Entry 9, the key "5", lands in row 2, column 1.
        grid->addWidget(b, 1 + i / 8, i % 8);
        ++i;
    }
    // Conditions.
    grid->addWidget(heading("lblLogical"), 5, 0, 1, 8);
    i = 0;
    for (const FixedToken& t : kLogicalTokens) {
        QPushButton* b = addButton(t.name, QLatin1String(t.caption));
        // Two keypad widths plus the grid spacing of 2, so these buttons line up with the pairs of
        // keys above them.
        b->setFixedWidth(2 * TwipsToPixels(600) + 2);
        const QString text = QLatin1String(t.text);
        connect(b, &QPushButton::clicked, this, [this, text] { insert(text); });
        // Each button spans two columns: entry 5, ".GE.", goes to row 7, columns 2 and 3.
        grid->addWidget(b, 6 + i / 4, (i % 4) * 2, 1, 2);
        ++i;
    }
    // References, by group beside the keypad: one column each, the
    // properties in two.
    auto group = [&](const char* label, const auto& names, int column, int columns) {
        grid->addWidget(heading(label), 0, column, 1, columns);
        int k = 0;
        for (const char* name : names) {
            QPushButton* b = addButton(name, QString());
            const QString n = QLatin1String(name);
            connect(b, &QPushButton::clicked, this, [this, n] { clickReference(n); });
            // With two columns from 13, the third name (k = 2) goes to row 2, column 13; with one
            // column the names simply run downwards.
            grid->addWidget(b, 1 + k / columns, column + k % columns);
            ++k;
        }
    };
    group("lblIndependent", kIndependent, 9, 1);
    group("lblModels", kModels, 11, 1);
    group("lblProperties", kProperties, 13, 2);
    group("lblCalculated", kCalculated, 16, 1);
    // The constraint terms sit under the sensitivity button.
    grid->addWidget(heading("lblLimits"), 3, 16);
    for (int k = 0; k < 2; ++k) {
        QPushButton* b = addButton(kLimits[k], QString());
        const QString n = QLatin1String(kLimits[k]);
        connect(b, &QPushButton::clicked, this, [this, n] { clickReference(n); });
        grid->addWidget(b, 4 + k, 16);
    }
    grid->addWidget(heading("lblWizards"), 0, 18);
    int w = 0;
    for (const char* name : kWizards) {
        QPushButton* b = addButton(name, QString());
        const QString n = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (openWizard_)
                openWizard_(n);
        });
        grid->addWidget(b, 1 + w++, 18);
    }
    for (int c : {8, 10, 12, 15, 17})
        grid->setColumnMinimumWidth(c, 12);
    // The empty last column takes the spare width, which keeps the groups together on the left.
    grid->setColumnStretch(19, 1);
}

QPushButton* UdeTokenPanel::addButton(const char* name, const QString& caption)
{
    QPushButton* b = NamedButton(this, name);
    b->setText(caption);
    // A click must not take the keyboard focus from the equation text, so typing can go on there
    // after an insertion.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Gives null for an unknown name. DescPanel and UpdateStates use the result without a test, so
// each name in their tables must be one the constructor created.
QPushButton* UdeTokenPanel::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Only stores the kind. The enabled states follow at the next UpdateStates, whereas the picker
// option is derived from it at each click.
void UdeTokenPanel::setEditorKind(int kind)
{
    kind_ = kind;
}

// Can be run again after a change of language: it sets texts on the existing widgets and rebuilds
// the list of captioned buttons.
void UdeTokenPanel::DescPanel()
{
    const std::pair<const char*, QString> headings[] = {
        {"lblIndependent", T(159)}, {"lblProperties", T(2269)}, {"lblModels", T(1215)},
        {"lblStandard", T(1213)},   {"lblLogical", T(2139)},    {"lblCalculated", QStringLiteral("What-Ifs")},
        {"lblWizards", QStringLiteral("Wizards")},
        {"lblLimits", T(2270)},
    };
    for (const auto& [name, text] : headings)
        findChild<QLabel*>(QLatin1String(name))->setText(text);
    for (const FixedToken& t : kLogicalTokens)
        button(QLatin1String(t.name))->setToolTip(T(t.tip));
    const auto joined = [](int a, const QString& b) { return T(a) + QStringLiteral(": ") + b; };
    const std::pair<const char*, QString> captions[] = {
        {"cmdMF", T(1202)},
        {"cmdHF", T(1205)},
        {"cmdC", T(1203)},
        {"cmdT", T(134)},
        {"cmdP", T(1207)},
        {"cmdX", T(1208)},
        {"cmdEPS", T(1209)},
        {"cmdV", T(227)},
        {"cmdUE", T(228)},
        {"cmdQ", joined(542, T(1210))},
        {"cmdHTC", joined(542, T(1211))},
        {"cmdRE", T(1204)},
        {"cmdMW", joined(132, T(1806))},
        {"cmdMWC", joined(445, T(1806))},
        {"cmdLMTD", T(542) + QStringLiteral(": LMTD")},
        {"cmdSP", joined(1651, T(135))},
        {"cmdST", joined(1651, T(134))},
        {"cmdStrp", T(1742)},
        {"cmdMD", T(1902)},
        {"cmdMDV", T(1903)},
        {"cmdAT", T(1867)},
        {"cmdF", joined(132, T(1904))},
        {"cmdS", joined(132, T(1905))},
        {"cmdD", joined(132, T(1785))},
        {"cmdBest", TextOr(2341, "Averaging variables")},
        {"cmdBest2", TextOr(2340, "Multiple meters")},
        {"cmdPS", WithoutAmpersand(758)},
        {"cmdMF2", T(1202) + QStringLiteral(" >= 0")},
        {"cmdC2", T(1203) + QStringLiteral(" [0; 100]")},
        {"cmdHTC2", joined(249, T(1211))},
        {"cmdMol", T(126) + QStringLiteral(": -> ") + GetBasisCaption(1)},
        {"cmdDry", T(126) + QStringLiteral(": -> ") + GetBasisCaption(11)},
        {"cmdTE", joined(2266, T(2265))},
        {"cmdStod", T(2315)},
    };
    for (const auto& [name, caption] : captions) {
        QPushButton* b = button(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(T(1217));
    }
    // These two exceptions must come after the loop, which gives every captioned button the
    // general tool tip.
    button(QStringLiteral("cmdLMTD"))->setToolTip(T(2246));
    button(QStringLiteral("cmdPS"))->setToolTip(QString());
    // Emptied first, so that a repeated run does not list the buttons twice.
    captioned_.clear();
    for (const auto& [name, caption] : captions)
        captioned_.append(button(QLatin1String(name)));
    KeepCaptionsWhole(true);
}

// A minimum width of 0 counts as not set, and the layout then goes by the button's own size hint,
// which covers the caption. An explicit minimum overrides that hint and lets the button shrink to
// 600 twips. It acts on the list filled by DescPanel, which itself ends by turning whole captions
// on, so a narrow setting has to be applied after it.
void UdeTokenPanel::KeepCaptionsWhole(bool whole)
{
    // A button's own minimum holds its whole caption.
    for (QPushButton* b : captioned_)
        b->setMinimumWidth(whole ? 0 : TwipsToPixels(600));
}

// Reads the task and kind_ afresh and sets each listed button, so it can be called at any time
// after construction.
void UdeTokenPanel::UpdateStates()
{
    const TaskModel& t = gTask;
    int material = 0;
    int energy = 0;
    // Streams are numbered from 1; a nonzero energy flag makes one count as energy instead of
    // material.
    for (int s = 1; s <= t.Streams.Count; ++s)
        (t.Energy.value(s) != 0 ? energy : material) += 1;
    const int temperatures = t.Temperatures.Count;
    const int pressures = t.Pressures.Count;
    const bool model = kind_ > 0;
    const int auxiliaries = t.Auxiliaries.Count;
    const int wetnesses = t.Wetnesses.Count;
    // Counts how many of three lists have entries, not the entries themselves: filled(4, 0, 2) is
    // 2.
    const auto filled = [](int a, int b, int c) { return int(a > 0) + int(b > 0) + int(c > 0); };
    // True once at least one stream is neither an energy stream nor flagged as stock.
    bool composed = false;
    for (int s = 1; s <= t.Streams.Count; ++s)
        composed = composed || (t.Energy.value(s) == 0 && t.Stock.value(s) == 0);
    // Molar masses need every component in the chemical database; so do the
    // concentration wizards.
    const bool molarMasses = TaskComponentsInDatabase();
    const bool concentrations = kind_ == 1 && t.Components.Count >= 2 && composed && molarMasses;
    // The whole table is evaluated on each call, but the test of kind 1 stands first for
    // "cmdHTC2", so the exchanger list is built only for that kind. "cmdStod" has a rule per kind:
    // in kind 1 a temperature or a pressure is enough, in kinds 0 and 2 two of the three lists
    // must be filled, and in kind 3 it is off.
    const std::pair<const char*, bool> states[] = {
        {"cmdMF", material > 0},
        {"cmdHF", energy > 0},
        {"cmdC", material > 0 && t.Components.Count >= 2},
        {"cmdT", temperatures > 0},
        {"cmdP", pressures > 0},
        {"cmdX", t.Wetnesses.Count > 0},
        {"cmdEPS", t.Roughnesses.Count > 0},
        {"cmdV", t.Auxiliaries.Count > 0},
        {"cmdUE", CountUsedUDE(kind_) > 0},
        {"cmdQ", t.Exchangers.Count > 0 && model},
        {"cmdHTC", t.Exchangers.Count > 0 && model},
        {"cmdRE", t.Components.Count > 1 && t.Reactions.Count > 1 && model},
        {"cmdMW", t.Streams.Count > 0},
        {"cmdMWC", molarMasses},
        {"cmdLMTD", temperatures > 1 && model},
        {"cmdSP", temperatures > 0},
        {"cmdST", pressures > 0},
        {"cmdStrp", t.Auxiliaries.Count > 0},
        {"cmdMD", temperatures > 0},
        {"cmdMDV", temperatures > 0},
        {"cmdAT", true},
        {"cmdF", energy > 0 || t.HeatNodes.Count > 0 || t.Exchangers.Count > 0 || temperatures > 0 || pressures > 0},
        {"cmdS", temperatures > 0 || pressures > 0},
        {"cmdD", temperatures > 0 || pressures > 0},
        {"cmdBest", kind_ == 0},
        {"cmdBest2", kind_ == 0},
        {"cmdPS", kind_ == 2 || kind_ == 3},
        {"cmdMF2", material > 0 && kind_ == 1},
        {"cmdC2", material > 0 && t.Components.Count >= 2 && kind_ == 1},
        {"cmdHTC2", kind_ == 1 && !IsEmptyTable(ListExchangeHeatStreams()) && material > 3 && temperatures > 1
                        && auxiliaries > 0},
        {"cmdMol", concentrations},
        {"cmdDry", concentrations && GetWaterOrSteamIndex() > 0},
        {"cmdTE", (kind_ == 1 || kind_ == 2) && auxiliaries > 0 && filled(temperatures, pressures, wetnesses) >= 2},
        {"cmdStod", kind_ == 1 ? auxiliaries > 0 && (temperatures > 0 || pressures > 0)
                               : (kind_ == 0 || kind_ == 2) && auxiliaries > 0
                                     && filled(temperatures, pressures, t.Streams.Count) >= 2},
    };
    for (const auto& [name, enabled] : states)
        button(QLatin1String(name))->setEnabled(enabled);
}

// An empty text is dropped here, so callers may pass on a builder's result without testing it.
void UdeTokenPanel::insert(const QString& text)
{
    if (insert_ && !text.isEmpty())
        insert_(text);
}

// Finds the button's recipe by name and returns after the first match. The token is inserted only
// once all its steps have succeeded, so a cancel halfway leaves the equation as it was.
void UdeTokenPanel::clickReference(const QString& name)
{
    // Sets the option to the value it already has; the point is the restoring at the end, since
    // the picks below overwrite it.
    const OptionScope scope(gSelection.Option);
    const int own = editorOption();
    QString token;
    int index = 0;
    QString what = button(name)->text();
    what.remove(u'&');
    // One pick with nothing preselected.
    const auto pick = [](PickCode kind, QString& text, int option, int itemIndex = 0) {
        // The row is a by-value parameter, so the picked row is lost and the next pick starts from
        // the default again.
        return PickToken(kind, text, itemIndex, option);
    };
    // Single picks: the kind of each button.
    static const std::pair<const char*, PickCode> single[] = {
        {"cmdMF", PickCode::MFPlusM}, {"cmdHF", PickCode::HF}, {"cmdT", PickCode::T},   {"cmdP", PickCode::P},
        {"cmdX", PickCode::X},        {"cmdEPS", PickCode::EPS}, {"cmdV", PickCode::V}, {"cmdUE", PickCode::UE},
        {"cmdQ", PickCode::Q},        {"cmdHTC", PickCode::HTC},
    };
    for (const auto& [button, kind] : single)
        if (name == QLatin1String(button)) {
            if (pick(kind, token, own))
                insert(token);
            return;
        }
    if (name == QLatin1String("cmdC")) {
        QString component;
        QString stream;
        // The component is asked for first but written second, as in "[C<FEED:H2O>]". Only the
        // last pick uses the editor's option.
        if (pick(PickCode::C, component, 0) && pick(PickCode::MFPlus, stream, own))
            insert(BuildComponentToken(Kind::C, stream, component));
        return;
    }
    if (name == QLatin1String("cmdMF2")) {
        if (pick(PickCode::MFPlus, token, 0))
            insert(GetNonNegativeCondition(QStringLiteral("[S<") + ContentOf(token) + QStringLiteral(">]")));
        return;
    }
    if (name == QLatin1String("cmdC2")) {
        QString component;
        QString stream;
        QString text;
        // The limit text is built only after both picks, and a false result from CLimitSet inserts
        // nothing.
        if (pick(PickCode::C, component, 0) && pick(PickCode::MFPlus, stream, 0)
            && CLimitSet(stream, component, text))
            insert(text);
        return;
    }
    if (name == QLatin1String("cmdRE")) {
        QString node;
        if (!pick(PickCode::RN, node, 0))
            return;
        QString reaction;
        // The chosen node determines the reactor that is preselected in the reaction list. That is
        // why PickToken is called directly here, with a row of its own.
        int reactor = FindReactorByNode(ContentOf(node));
        if (PickToken(PickCode::NR, reaction, reactor, own))
            insert(BuildComponentToken(Kind::NR, node, reaction));
        return;
    }
    if (name == QLatin1String("cmdMW")) {
        // Only the name of the picked stream is used: "[S<FEED>]" becomes "[MW<FEED>]".
        if (pick(PickCode::MFPlus, token, 0))
            insert(QStringLiteral("[MW<") + ContentOf(token) + QStringLiteral(">]"));
        return;
    }
    if (name == QLatin1String("cmdLMTD")) {
        QString pass;
        int arrangement = 0;
        if (!PickId(PickCode::PASS, pass, arrangement, 0))
            return;
        QStringList parts;
        // The order of the four picks is the order of the fields in the token, so it must not
        // change.
        for (const PickCode kind : {PickCode::TH1, PickCode::TH2, PickCode::TC1, PickCode::TC2}) {
            if (!pick(kind, token, 0))
                return;
            parts.append(ContentOf(token));
        }
        // The picked row is written less one and never below 0: rows 0 and 1 both give 0, row 3
        // gives 2.
        parts.append(QString::number(std::max(arrangement - 1, 0)));
        insert(QStringLiteral("[LMTD2<") + parts.join(u':') + QStringLiteral(">]"));
        return;
    }
    if (name == QLatin1String("cmdSP") || name == QLatin1String("cmdST")) {
        const bool pressure = name == QLatin1String("cmdSP");
        // Stays the medium unless the task holds water together with sodium chloride or salinity;
        // only then is the user asked.
        QString medium = QStringLiteral("H2O");
        if (FindTaskComponent(QStringLiteral("Water")) > 0
            && (FindTaskComponent(QStringLiteral("Sodium chloride")) > 0 || FindTaskComponent(QStringLiteral("Salinity")) > 0)
            && !PickId(PickCode::WB, medium, index, 0))
            return;
        // The argument is the opposite quantity: a pressure button asks for a temperature, the
        // other one for a pressure.
        const PickCode argumentKind = pressure ? PickCode::T : PickCode::P;
        const QString code = pressure ? QStringLiteral("SP") : QStringLiteral("ST");
        // Brine adds a "B" and the stream, as in "[SPB<FEED:T1>]"; any other medium gives the
        // short form "[SP<T1>]".
        if (medium.compare(QLatin1String("BRINE"), Qt::CaseInsensitive) == 0) {
            QString stream;
            QString argument;
            if (pick(PickCode::BF, stream, 0) && pick(argumentKind, argument, 0))
                insert(u'[' + code + QStringLiteral("B<") + ContentOf(stream) + u':' + ContentOf(argument) + QStringLiteral(">]"));
        } else if (pick(argumentKind, token, 0)) {
            insert(u'[' + code + u'<' + ContentOf(token) + QStringLiteral(">]"));
        }
        return;
    }
    // Tables: the table's ID, then the variable it is read at.
    static const std::tuple<const char*, PickCode, PickCode, const char*> tables[] = {
        {"cmdStrp", PickCode::STRP, PickCode::V, "@"},
        {"cmdMD", PickCode::DENS, PickCode::T, "&"},
        {"cmdMDV", PickCode::VISC, PickCode::T, "~"}};
    for (const auto& [button, tableKind, variableKind, marker] : tables)
        if (name == QLatin1String(button)) {
            QString table;
            // For "cmdMD", table 5 read at T1 gives "[&5<T1>]"; the marker alone tells the three
            // table kinds apart.
            if (PickId(tableKind, table, index, 0) && pick(variableKind, token, 0))
                insert(u'[' + QLatin1String(marker) + table + u'<' + ContentOf(token) + QStringLiteral(">]"));
            return;
        }
    if (name == QLatin1String("cmdMWC")) {
        if (pick(PickCode::C, token, 0))
            insert(QStringLiteral("[MWC<") + ContentOf(token) + QStringLiteral(">]"));
        return;
    }
    if (name == QLatin1String("cmdAT")) {
        if (PickAuxiliaryTableToken(token))
            insert(token);
        return;
    }
    // The property dialogs answer with a whole reference in display form.
    static const std::tuple<const char*, const char*, const char*> dialogs[] = {
        {"cmdF", "frmEnth", "EM"}, {"cmdS", "frmEntro", "F4"}, {"cmdD", "frmDens", "PM"}};
    for (const auto& [button, form, request] : dialogs)
        if (name == QLatin1String(button)) {
            // Switches the reference mode off for the dialog; the scope at the top brings it back.
            gSelection.Option = 0;
            if (DialogToken(QLatin1String(form), QLatin1String(request), what, token))
                insert(token);
            return;
        }
    if (name == QLatin1String("cmdBest2")) {
        // The several-instruments reference comes back in display form.
        const SelectionRequest saved = gSelection;
        if (DialogToken(QStringLiteral("frmAVGT"), QString(), what, token))
            insert(token);
        // Reached after a cancel as well as after an insertion. The scope at the top would restore
        // only the option, not the rest of the request.
        gSelection = saved;
        return;
    }
    if (name == QLatin1String("cmdBest")) {
        if (PickAveragingToken(what, token))
            insert(token);
        return;
    }
    if (name == QLatin1String("cmdPS")) {
        if (PickSensitivityToken(token))
            insert(token);
        return;
    }
}

}  // namespace voran
