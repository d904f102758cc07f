/*
 * Builds the text of one averaging reference step by step. The choices form a chain: a source
 * opens the tags, tags open the units, the error and the last-value choice, and OK opens once
 * source, tags and units are filled. The picker buttons share one numbered dispatcher, which
 * writes the answers into read-only boxes and then refreshes what is available. On OK the boxes
 * are checked once more and the text goes into element 0 of gUdeDraft.Code. The form sets
 * gCancelled on construction and clears it only on that path, which marks a result as valid.
 */
#include "ui/equations/wizards/instrument_average_wizard.h"

#include "core/messages/messages.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/selection/unit_question.h"
#include "ui/equations/wizards/equation_wizard.h"
#include "ui/equations/wizards/wizard_texts.h"
#include "ui/main/key_field_filter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 182;

QString T(int n) { return GetText(n); }

const QColor kUnavailable(255, 240, 236);
const QColor kAvailable(237, 254, 214);

// QColor::name gives the "#rrggbb" form a style sheet accepts, so kAvailable (237, 254, 214)
// becomes "#edfed6". The rule has no selector, so it also reaches child widgets; a child painted
// on its own overrides it.
void Paint(QWidget* w, const QColor& colour)
{
    w->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
}

}  // namespace

frmAVGT::frmAVGT(QWidget* parent) : FormBase(QStringLiteral("frmAVGT"), parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Counts as cancelled until cmdOK_Click says otherwise, so no way of leaving the form early
    // passes for an answer.
    gCancelled = true;
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto field = [this](const char* name) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        f->setReadOnly(true);
        return f;
    };
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // In a dialog an auto-default button can be pressed by Enter from another field; switching
        // this off keeps Enter in the error box from opening a picker.
        b->setAutoDefault(false);
        return b;
    };
    lblTitle_ = label("lblTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    lblSource_ = label("lblSource");
    lblTags_ = label("lblTags");
    lblUnits_ = label("lblUnits");
    lblError_ = label("lblError");
    lblLast_ = label("lblLast");
    lblRemError_ = label("lblRemError");
    lblRemLast_ = label("lblRemLast");
    txtSource_ = field("txtSource");
    txtTags_ = new QPlainTextEdit(this);
    txtTags_->setObjectName(QStringLiteral("txtTags"));
    txtTags_->setReadOnly(true);
    txtUnits_ = field("txtUnits");
    txtError_ = new QLineEdit(this);
    txtError_->setObjectName(QStringLiteral("txtError"));
    txtLast_ = field("txtLast");
    cmdSource_ = button("cmdSource", QStringLiteral("..."));
    cmdTags_ = button("cmdTags", QStringLiteral("..."));
    cmdUnits_ = button("cmdUnits", QStringLiteral("..."));
    cmdUnitsAll_ = button("cmdUnitsAll", QStringLiteral("*"));
    cmdLast_ = button("cmdLast", QStringLiteral("..."));
    cmdOK_ = button("cmdOK", QString());
    cmdCancel_ = button("cmdCancel", QString());
    cmdHelp_ = button("cmdHelp", QString());
    // Digits, "%", "+" and the decimal separator.
    KeyFieldFilter::install(txtError_, [](int code, const QString&) {
        return FilterKeyForField(QStringLiteral("E"), code);
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblTitle_, 0, 0, 1, 4);
    grid->addWidget(lblSource_, 1, 0);
    grid->addWidget(txtSource_, 1, 1, 1, 2);
    grid->addWidget(cmdSource_, 1, 3);
    grid->addWidget(lblTags_, 2, 0, Qt::AlignTop);
    grid->addWidget(txtTags_, 2, 1, 1, 2);
    grid->addWidget(cmdTags_, 2, 3, Qt::AlignTop);
    grid->addWidget(lblUnits_, 3, 0);
    grid->addWidget(txtUnits_, 3, 1, 1, 2);
    auto* unitButtons = new QHBoxLayout;
    unitButtons->addWidget(cmdUnits_);
    unitButtons->addWidget(cmdUnitsAll_);
    grid->addLayout(unitButtons, 3, 3);
    grid->addWidget(lblError_, 4, 0);
    grid->addWidget(txtError_, 4, 1);
    grid->addWidget(lblRemError_, 4, 2);
    grid->addWidget(lblLast_, 5, 0);
    grid->addWidget(txtLast_, 5, 1);
    grid->addWidget(lblRemLast_, 5, 2);
    grid->addWidget(cmdLast_, 5, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp_);
    grid->addLayout(buttons, 0, 4, 6, 1);

    const std::pair<QPushButton*, int> choices[] = {
        {cmdSource_, 1}, {cmdTags_, 2}, {cmdUnits_, 3}, {cmdUnitsAll_, 4}, {cmdLast_, 5}};
    // The init-capture copies the number, because C++17 does not let a lambda capture a structured
    // binding by name.
    for (const auto& [b, n] : choices)
        connect(b, &QPushButton::clicked, this, [this, n = n] { ButtonClick(n); });
    connect(cmdOK_, &QPushButton::clicked, this, &frmAVGT::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmAVGT::reject);

    Paint(this, kUnavailable);
    setAutoFillBackground(true);
    InitObjects();
    LoadForm(kHelpContext);
    setMinimumSize(640, 300);
}

// Uses the labels and buttons through their pointers, so it may run only after the constructor has
// created them.
void frmAVGT::DescForm()
{
    setWindowTitle(T(1886) + QStringLiteral(": "));
    const QString meters = T(2340).isEmpty() ? QStringLiteral("Multiple meters") : T(2340);
    lblTitle_->setText(meters + QStringLiteral(": ") + T(1971));
    const std::pair<QLabel*, int> labels[] = {{lblSource_, 719}, {lblTags_, 1337}, {lblUnits_, 205}, {lblError_, 1303},
                                              {lblLast_, 186},   {lblRemError_, 1468}, {lblRemLast_, 1468}};
    for (const auto& [l, n] : labels)
        l->setText(T(n));
    cmdSource_->setToolTip(T(1566));
    cmdTags_->setToolTip(T(634) + QStringLiteral(": ") + T(2126));
    cmdUnits_->setToolTip(T(1791));
    // The "&" marks a shortcut letter in a menu or button text but would show as a plain character
    // in a tooltip.
    cmdUnitsAll_->setToolTip(T(205) + QStringLiteral(": ") + T(2062).remove(u'&'));
    cmdLast_->setToolTip(T(1971) + QStringLiteral(" vs. ") + T(1972));
    txtError_->setToolTip(T(7) + u' ' + T(6));
}

// Derives the state of the whole form from the texts alone, so it can be called again after any
// change. With a source but no tags, for instance, the source and tags rows are green, the rest
// stays unavailable and OK is off.
void frmAVGT::InitObjects()
{
    const bool source = !txtSource_->text().isEmpty();
    const bool tags = !txtTags_->toPlainText().isEmpty();
    const auto state = [](QWidget* w, bool available) {
        w->setEnabled(available);
        Paint(w, available ? kAvailable : kUnavailable);
    };
    state(txtSource_, true);
    state(cmdSource_, true);
    state(txtTags_, source);
    state(cmdTags_, source);
    for (QWidget* w : std::initializer_list<QWidget*> {txtUnits_, cmdUnits_, cmdUnitsAll_, txtLast_, cmdLast_})
        state(w, tags);
    txtError_->setEnabled(tags);
    // The error is the one value typed by hand, so it turns white instead of the green used for
    // picked values.
    Paint(txtError_, tags ? QColor(Qt::white) : kUnavailable);
    cmdOK_->setEnabled(source && tags && !txtUnits_->text().isEmpty());
}

// A cancelled pick returns at once and leaves the boxes as they were; a branch that ends in break
// reaches InitObjects, which opens or closes the later steps.
void frmAVGT::ButtonClick(int button)
{
    gSelectionSaved = gSelection;
    const QString source = txtSource_->text();
    QString chosen;
    switch (button) {
    case 1:
        if (!PickItemId(PickCode::DSPlus, source, chosen))
            return;
        // Tags, units, error and last value belong to the old source, so a different one empties
        // them. Choosing the same source again keeps them.
        if (chosen != source) {
            txtTags_->clear();
            txtUnits_->clear();
            txtError_->clear();
            txtLast_->clear();
        }
        txtSource_->setText(chosen);
        cmdTags_->setToolTip(T(1157) + QStringLiteral(" \"") + chosen + QStringLiteral("\": ") + T(1337));
        break;
    case 2: {
        gSelection.Code = PickCode::MTAG;
        gSelection.Id = source;
        // gSelection carries the request in and the answer out. Text is emptied first, so finding
        // it still empty afterwards means that nothing was chosen.
        gSelection.Text.clear();
        gCancelled = true;
        const bool shown = messages().showModal(QStringLiteral("frmSelec2"));
        // The list's result is read before the flag goes back to true; otherwise its OK would
        // remain as the state of this form, which is still open.
        const bool cancelled = gCancelled;
        gCancelled = true;
        if (!shown || cancelled || gSelection.Text.isEmpty())
            return;
        QString answerSource, tags, units, error, last;
        SplitAvgtArguments(gSelection.Text, answerSource, tags, units, error, last);
        QString quantity;
        // This may itself ask for a unit when the returned ones name no quantity. If the user
        // gives up there, the unit box ends up empty and OK stays disabled.
        const QString unit = AnalyzeAVGT(answerSource, units, quantity);
        txtTags_->setPlainText(tags);
        txtUnits_->setText(unit);
        break;
    }
    case 3:
    case 4: {
        QString quantity;
        // Choice 3 starts from the unit already in the box; choice 4 passes an empty text, so the
        // search begins anew.
        const QString unit = AnalyzeAVGT(source, button == 3 ? txtUnits_->text() : QString(), quantity);
        // Without a definite quantity there is no unit list to offer, and the box keeps its text.
        if (quantity.isEmpty() || quantity == QLatin1String("V"))
            break;
        // Choice 3 goes on to the picker in any case. Choice 4 skips it when gSelection.Id already
        // equals the unit found. The list to open comes from the quantity plus "U", so a quantity
        // "T" asks for "TU".
        if (button == 3 || gSelection.Id != unit) {
            if (!PickItemId(ParsePickCode(quantity + u'U'), unit, chosen))
                return;
            txtUnits_->setText(chosen);
        } else {
            txtUnits_->setText(unit);
        }
        break;
    }
    case 5:
        if (!PickItemId(PickCode::LV, txtLast_->text(), chosen))
            return;
        // The first choice stands for the average, which is written as nothing.
        txtLast_->setText(chosen.trimmed().toUpper() == QLatin1String("L") ? QStringLiteral("L") : QString());
        break;
    default: return;
    }
    InitObjects();
}

// Works in three stages: the first part of the text that names a quantity, then the secondary code
// of the last part examined, then a question to the user. Parts are compared in upper case, and
// the unit is returned in upper case when it comes from the text.
QString frmAVGT::AnalyzeAVGT(const QString& source, const QString& unitText, QString& quantity)
{
    QString second;
    QString text = unitText.toUpper();
    QString result;
    quantity = QStringLiteral("V");
    // Parts are separated by semicolons. For "A;B", where only B is identified, the loop passes
    // over A and stops at B, with B as the result.
    for (const QString& part : text.split(u';')) {
        QString sub;
        const QString q = IdentifyUnitQuantity(part.trimmed(), sub);
        second = sub;
        if (!q.isEmpty() && q != QLatin1String("V")) {
            quantity = q;
            result = part.trimmed();
            if (!part.trimmed().isEmpty())
                break;
        }
    }
    if (quantity != QLatin1String("V"))
        return result;
    if (!text.isEmpty()) {
        // No part gave a quantity of its own, but the last one gave a secondary code. That code
        // becomes the quantity and the whole text is returned, semicolons included.
        if (!second.isEmpty() && second != QLatin1String("U")) {
            quantity = second;
            return text;
        }
        // The units are shown one to a line, under a heading that depends on whether there are
        // several.
        const bool several = text.indexOf(u';') > 0;
        QString message = T(several ? 197 : 205) + QStringLiteral(": \n") + text.split(u';').join(u'\n')
            + QStringLiteral("\n\n") + T(1279) + QStringLiteral(": ") + T(1932) + u'\n' + T(1791) + QStringLiteral("...");
        MsgBox(message, MsgButtons::Ok, MsgIcon::Information, T(719) + QStringLiteral(": \"") + source + u'"');
    }
    if (text.isEmpty())
        text = QStringLiteral("XYZ");
    // The unit is asked until one is chosen or the user gives up.
    for (;;) {
        const QString unit = AskUnit(text);
        if (!unit.isEmpty()) {
            QString sub;
            const QString q = IdentifyUnitQuantity(unit, sub);
            // The secondary code takes precedence over the main one. If the unit is not identified
            // at all, it is still returned, with the quantity left at "V".
            if (!q.isEmpty())
                quantity = sub.isEmpty() ? q : sub;
            return unit;
        }
        if (MsgBox(T(1791) + QStringLiteral(" ..."), MsgButtons::OkCancel, MsgIcon::Exclamation, T(996))
            != MsgAnswer::Ok) {
            quantity = QStringLiteral("V");
            return QString();
        }
    }
}

// The focus target is separate from the label because most boxes are read-only: the user is sent
// to the button that can fill them, or to the error box itself.
void frmAVGT::Refuse(int text, const QLabel* title, QWidget* focus)
{
    ShowError(T(text), title->text() + QStringLiteral(": "));
    focus->setFocus();
}

// Checks from top to bottom and stops at the first failure, so one message appears at a time. The
// texts are trimmed here, unlike in InitObjects, so a box holding only spaces enables OK but is
// refused.
QString frmAVGT::AcceptData()
{
    if (txtSource_->text().trimmed().isEmpty()) {
        Refuse(1611, lblSource_, cmdSource_);
        return QString();
    }
    if (txtTags_->toPlainText().trimmed().isEmpty()) {
        Refuse(1611, lblTags_, cmdTags_);
        return QString();
    }
    if (txtUnits_->text().trimmed().isEmpty()) {
        Refuse(1611, lblUnits_, cmdUnits_);
        return QString();
    }
    if (!IsAvgtErrorText(txtError_->text())) {
        Refuse(1272, lblError_, txtError_);
        return QString();
    }
    const QString last = txtLast_->text().trimmed();
    if (!last.isEmpty() && last != QLatin1String("L")) {
        Refuse(1272, lblLast_, cmdLast_);
        return QString();
    }
    // The error is written as the equations read it: a point, whatever was typed.
    QString error = txtError_->text().trimmed();
    // An entry of "1,5" is written as "1.5".
    error.replace(u',', u'.');
    return AvgtReferenceText(txtSource_->text(), txtTags_->toPlainText(), txtUnits_->text(), error, last);
}

// An empty text means that a check has already reported its problem, so the form stays open and
// the draft is untouched. The draft is written before the flag is cleared and the form accepted.
void frmAVGT::cmdOK_Click()
{
    const QString text = AcceptData();
    if (text.isEmpty())
        return;
    gUdeDraft.Code[0] = text;
    gCancelled = false;
    FormBase::accept();
}

void frmAVGT::reject()
{
    gCancelled = true;
    FormBase::reject();
}

void frmAVGT::closeEvent(QCloseEvent* event)
{
    gCancelled = true;
    FormBase::closeEvent(event);
}

}  // namespace voran
