#include "ui/equations/ude/concentration_limit_dialog.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

constexpr double kZeroTolerance = 1e-10;

QComboBox* LimitBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(0);
    // Digits and one point ("," becomes "."); no sign.
    KeyFieldFilter::install(box->lineEdit(), [](int code, const QString& text) {
        KeyFilterResult r = FilterNumberKey(code, text);
        if (r.keyCode == '-' || r.keyCode == '+')
            r = {0, 1};
        return r;
    });
    return box;
}

}  // namespace

QString GetNonNegativeCondition(const QString& x)
{
    return u'{' + x + QStringLiteral(".LT.0}*") + x;
}

QString GetMinimumCondition(const QString& x, const QString& limit)
{
    return u'{' + x + QStringLiteral(".LT.") + limit + QStringLiteral("}*(") + x + u'-' + limit + u')';
}

QString GetMaximumCondition(const QString& x, const QString& limit)
{
    return u'{' + x + QStringLiteral(".GT.") + limit + QStringLiteral("}*(") + x + u'-' + limit + u')';
}

QString PlainDecimalText(double value)
{
    QString s = QString::number(value, 'f', 12);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

frmCLimit::frmCLimit(QWidget* parent) : FormBase(QStringLiteral("frmCLimit"), parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* fraLimit = new QGroupBox(this);
    fraLimit->setObjectName(QStringLiteral("fraLimit"));
    optLimit0_ = new QRadioButton(QStringLiteral("Min.value >="), fraLimit);
    optLimit0_->setObjectName(IndexedName("optLimit", 0));
    optLimit1_ = new QRadioButton(QStringLiteral("Max.value <="), fraLimit);
    optLimit1_->setObjectName(IndexedName("optLimit", 1));
    cboLimit0_ = LimitBox(fraLimit, "cboLimit(0)", {"0", "1", "2", "3", "5", "10", "20"});
    cboLimit1_ = LimitBox(fraLimit, "cboLimit(1)", {"100", "99", "98", "97", "95", "90", "80"});
    auto* limits = new QGridLayout(fraLimit);
    limits->addWidget(optLimit0_, 0, 0);
    limits->addWidget(cboLimit0_, 0, 1);
    limits->addWidget(new QLabel(QStringLiteral("%"), fraLimit), 0, 2);
    limits->addWidget(optLimit1_, 1, 0);
    limits->addWidget(cboLimit1_, 1, 1);
    limits->addWidget(new QLabel(QStringLiteral("%"), fraLimit), 1, 2);

    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblStream_ = label("lblStream");
    lblStream2_ = label("lblStream2");
    lblComponent_ = label("lblComponent");
    lblComponent2_ = label("lblComponent2");
    for (QLabel* l : {lblStream2_, lblComponent2_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: magenta"));
    }
    auto* cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblStream_, 0, 0);
    grid->addWidget(lblStream2_, 0, 1);
    grid->addWidget(lblComponent_, 1, 0);
    grid->addWidget(lblComponent2_, 1, 1);
    grid->addWidget(fraLimit, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    // The size follows the captions, whatever language they come in.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    gCancelled = true;
    lblStream2_->setText(gSelection.Id);
    lblComponent2_->setText(gSelection.Component);
    gSelection.ItemIndex = 0;
    optLimit0_->setChecked(true);
    connect(optLimit0_, &QRadioButton::clicked, this, [] { gSelection.ItemIndex = 0; });
    connect(optLimit1_, &QRadioButton::clicked, this, [] { gSelection.ItemIndex = 1; });
    connect(cmdOK, &QPushButton::clicked, this, &frmCLimit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* box : {cboLimit0_, cboLimit1_})
        box->lineEdit()->installEventFilter(this);
    LoadForm(152);
}

void frmCLimit::DescForm()
{
    setWindowTitle(T(2260).isEmpty() ? QStringLiteral("Limit") : T(2260));
    lblStream_->setText(T(132));
    lblComponent_->setText(T(126));
    findChild<QGroupBox*>(QStringLiteral("fraLimit"))->setTitle(T(2261));
    if (!T(2262).isEmpty())
        optLimit0_->setText(T(2262));
    if (!T(2263).isEmpty())
        optLimit1_->setText(T(2263));
    for (QComboBox* box : {cboLimit0_, cboLimit1_})
        box->setToolTip(T(2264));
}

bool frmCLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            cmdOK_Click();
            return true;
        }
        if (field && field->text().isEmpty() && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            Beep();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void frmCLimit::cmdOK_Click()
{
    QComboBox* box = limitBox(gSelection.ItemIndex == 1 ? 1 : 0);
    double value = 0;
    const QString text = box->currentText().trimmed();
    if (TryParseNumber(text, value) && value >= -kZeroTolerance && value - 100 <= kZeroTolerance) {
        gSelection.Id = text;
        gCancelled = false;
        accept();
        return;
    }
    box->setFocus();
    Beep();
}

bool CLimitSet(const QString& streamRef, const QString& componentRef, QString& text)
{
    text.clear();
    gSelection.Id = ContentOf(streamRef);
    gSelection.Component = ContentOf(componentRef);
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmCLimit")) || gCancelled)
        return false;
    const QString x = BuildComponentToken(Kind::C, streamRef, componentRef);
    double percent = 0;
    if (!TryParseNumber(gSelection.Id, percent))
        return false;
    const double fraction = percent / 100;
    if (gSelection.ItemIndex == 1)
        text = GetMaximumCondition(x, PlainDecimalText(fraction));
    else if (std::abs(fraction) <= kZeroTolerance)
        text = GetNonNegativeCondition(x);
    else
        text = GetMinimumCondition(x, PlainDecimalText(fraction));
    return true;
}

void ShowLimitDialog()
{
    frmCLimit form(MainWindowWidget());
    form.exec();
}

}  // namespace voran
