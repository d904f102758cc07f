/*
 * Builds the editor's widgets and ties their signals to the form's handlers. buildPages must run
 * before buildButtons, which puts the finished page frames into the form's layout. Within
 * buildPages the option buttons come first, because each page takes its own option into its
 * layout. Fields, labels and frames are kept in lists indexed by page number, and object names are
 * put together from page and field numbers; buildHeatPage relies on one such name to find a label
 * again.
 */
#include "refdata/ui/compounds_editor.h"

#include "core/messages/messages.h"
#include "refdata/editing/compound_pages.h"
#include "refdata/ui/edit_row_list.h"
#include "ui/main/key_field_filter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace voran {

namespace {

QFrame* newPage(int page, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Picture1_%1").arg(page));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QLabel* named(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

void frmFchC::buildPages()
{
    // Seven slots let a page number serve directly as the index. Slot 2 stays null or empty, so a
    // loop over pageFrames_ must allow for a null pointer.
    pageFrames_ = QList<QFrame*>(7, nullptr);
    pageFields_ = QList<QList<QLineEdit*>>(7);
    pageLabels_ = QList<QList<QLabel*>>(7);
    records_ = QList<QStringList>(7);
    options_ = new QButtonGroup(this);
    // The id of each option is its page number, which idClicked then hands on. The buttons move
    // from the form to their page when its layout takes them, but the group still keeps a single
    // choice across the pages.
    for (int page : {0, 1, 3, 4, 5, 6}) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(page));
        options_->addButton(option, page);
    }
    // idClicked follows a click, not setChecked. Focusing a field of an edit row raises
    // rowActivated, which can call EnableOption again for the same page, so that call must bear
    // repeating.
    connect(options_, &QButtonGroup::idClicked, this, [this](int page) {
        EnableOption(page);
        // The focus goes to the page's first field that can be typed in.
        if (page == kCompoundRow)
            compounds_->focusField(1);
        else if (page == kComposition)
            elements_->focusField(2);
        else if (!pageFields_[page].isEmpty())
            pageFields_[page].first()->setFocus();
    });

    // Page 0: the compound list under its edit row; the kind list covers the
    // type description.
    QFrame* page0 = newPage(kCompoundRow, this);
    compounds_ = new EditRowList(QStringLiteral("View0_0"), QStringLiteral("Text0"), 0, page0);
    compounds_->setColumns({QString(), GetText(1991), QStringLiteral("CAS"), QString(), GetText(1866),
                            QStringLiteral("MW")});
    // This has to follow setColumns, which makes the fields: setChoices replaces the line edit at
    // place 4 by a combo box, and comboBox(4) is null until then.
    compounds_->setChoices(4, kindTexts());
    kinds_ = compounds_->comboBox(4);
    kinds_->setObjectName(QStringLiteral("Combo0_4"));
    // setChoices has already tied activated to fieldEdited. Slots run in the order of connection,
    // so a choice by the user reaches SetButtons first and kindChosen after it.
    connect(kinds_, &QComboBox::activated, this, &frmFchC::kindChosen);
    compounds_->lineEdit(5)->setReadOnly(true);
    KeyFieldFilter::install(compounds_->lineEdit(1), [](int key, const QString&) {
        return key == '\'' ? KeyFilterResult{0, 1} : KeyFilterResult{key, 0};
    });
    KeyFieldFilter::install(compounds_->lineEdit(2), KeyFieldKind::Cas);
    mainTitle_ = compounds_->titleLabel();
    mainTitle_->setObjectName(QStringLiteral("lblMainTitle"));
    auto* l0 = new QVBoxLayout(page0);
    l0->addWidget(options_->button(kCompoundRow));
    l0->addWidget(compounds_, 1);
    pageFrames_[kCompoundRow] = page0;
    // A click on the list raises rowActivated before selectionClicked, whatever the order of these
    // connections, so EnableOption has run when compoundClicked starts.
    connect(compounds_, &EditRowList::selectionClicked, this, &frmFchC::compoundClicked);
    connect(compounds_, &EditRowList::rowActivated, this, [this] { EnableOption(kCompoundRow); });
    connect(compounds_, &EditRowList::fieldEdited, this, &frmFchC::SetButtons);

    // Page 1: the composition with the element picker and the sum line.
    QFrame* page1 = newPage(kComposition, this);
    // Field numbers start at 6 here, so places 0 to 2 are named Text1_6 to Text1_8, while the
    // calls below still count from 0. The picker at place 1 gets the matching number, 6 + 1 = 7.
    elements_ = new EditRowList(QStringLiteral("View0_1"), QStringLiteral("Text1"), 6, page1);
    elements_->setColumns({QString(), GetText(1859) + QString(8, QLatin1Char(' ')), GetText(1858)});
    elements_->lineEdit(0)->setReadOnly(true);
    elements_->lineEdit(1)->setReadOnly(true);
    KeyFieldFilter::install(elements_->lineEdit(2), KeyFieldKind::Number);
    picker_ = elements_->addFieldButton(1);
    picker_->setObjectName(QStringLiteral("Command1_7"));
    connect(picker_, &QToolButton::clicked, this, &frmFchC::Command1_Click);
    sumLabel_ = named(QStringLiteral("lblSum_0"), QString(), page1);
    sumValue_ = named(QStringLiteral("lblSum_1"), QString(), page1);
    compositionUnit_ = named(QStringLiteral("lblUnit1_0"), QString(), page1);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(options_->button(kComposition));
    l1->addWidget(elements_, 1);
    auto* sum = new QHBoxLayout;
    sum->addWidget(sumLabel_);
    sum->addWidget(sumValue_);
    sum->addWidget(compositionUnit_);
    sum->addStretch(1);
    l1->addLayout(sum);
    pageFrames_[kComposition] = page1;
    // The list leaves its edit row alone on a click, so the handler copies the selected row into
    // it. Texts set from code do not raise fieldEdited, hence the direct call of SetButtons.
    connect(elements_, &EditRowList::selectionClicked, this, [this] {
        elements_->fillFieldsFromSelection();
        SetButtons();
    });
    connect(elements_, &EditRowList::rowActivated, this, [this] { EnableOption(kComposition); });
    connect(elements_, &EditRowList::fieldEdited, this, &frmFchC::SetButtons);

    static const char* terms[] = {"*1", "*T", "*T^2", "*T^3", "*T^4"};
    QStringList termUnits;
    for (const char* t : terms)
        termUnits << QString::fromLatin1(t);
    QFrame* page3 = buildFieldPage(kHeatCapacity, {"A", "B", "C", "D", "E"}, termUnits);
    // Text 1840 ends with its own colon.
    QLabel* units = named(QStringLiteral("lblUnits3"),
                          GetText(1840) + QStringLiteral("  [ ") + GetText(1841) + QStringLiteral(" ]"), page3);
    units->setWordWrap(true);
    static_cast<QVBoxLayout*>(page3->layout())->addWidget(units);
    buildFieldPage(kCritical, {"Tc", "Pc", "Zc", "Omega"}, {"K", "MPa", "1", "1"});
    buildFieldPage(kPetroleum, {"Sp.gravity", "MeABP", "KV100", "KV210"}, {"1", "K", "cSt", "cSt"});
    QFrame* page5 = buildFieldPage(kFormationHeat, {GetText(1990)}, {QLatin1Char(' ') + GetText(1988)});
    buildHeatPage(page5);
}

// Makes one row per label: caption, number field and unit. The options and the page lists must
// exist already, and a second call for the same page would append further fields to its lists.
QFrame* frmFchC::buildFieldPage(int page, const QStringList& labels, const QStringList& units)
{
    QFrame* frame = newPage(page, this);
    auto* outer = new QVBoxLayout(frame);
    outer->addWidget(options_->button(page));
    auto* grid = new QGridLayout;
    // The heat page's field carries the array index 1.
    const int first = page == kFormationHeat ? 1 : 0;
    for (int i = 0; i < labels.size(); ++i) {
        // On the heat page i = 0 gives lblField5_1, Text5_1 and lblUnit5_1; on the other pages the
        // first field ends in 0.
        QLabel* label = named(QStringLiteral("lblField%1_%2").arg(page).arg(i + first), labels[i], frame);
        auto* field = new QLineEdit(frame);
        field->setObjectName(QStringLiteral("Text%1_%2").arg(page).arg(i + first));
        KeyFieldFilter::install(field, KeyFieldKind::Number);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, &frmFchC::SetButtons);
        QLabel* unit = named(QStringLiteral("lblUnit%1_%2").arg(page).arg(i + first), units.value(i), frame);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        grid->addWidget(unit, i, 2);
        pageFields_[page] << field;
        pageLabels_[page] << label;
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    pageFrames_[page] = frame;
    return frame;
}

void frmFchC::buildHeatPage(QFrame* frame)
{
    // The unit label made by buildFieldPage is found by its name, so a change to the naming there
    // would leave heatUnit_ null.
    heatUnit_ = frame->findChild<QLabel*>(QStringLiteral("lblUnit5_1"));
    deriveLabel_ = named(QStringLiteral("Label5A_0"), QString(), frame);
    derivation_ = new QButtonGroup(this);
    lowerOption_ = new QRadioButton(frame);
    lowerOption_->setObjectName(QStringLiteral("optCalculate5A"));
    higherOption_ = new QRadioButton(frame);
    higherOption_->setObjectName(QStringLiteral("optCalculate5B"));
    derivation_->addButton(lowerOption_, 0);
    derivation_->addButton(higherOption_, 1);
    connect(derivation_, &QButtonGroup::idClicked, this, &frmFchC::CalcCombustionHeats);
    auto* grid = new QGridLayout;
    grid->addWidget(deriveLabel_, 0, 0, 1, 4);
    // The options exist already and go in by value; the fields and buttons are still to be made,
    // so the table holds the addresses of the members to fill. Suffix A marks the lower heat and B
    // the higher, as in Text5A_1 and Text5B_1.
    const struct {
        QRadioButton* option;
        QLineEdit** field;
        QPushButton** button;
        const char* suffix;
    } rows[] = {{lowerOption_, &lowerHeat_, &lowerButton_, "A"}, {higherOption_, &higherHeat_, &higherButton_, "B"}};
    for (int i = 0; i < 2; ++i) {
        const auto& r = rows[i];
        *r.field = new QLineEdit(frame);
        (*r.field)->setObjectName(QStringLiteral("Text5%1_1").arg(QLatin1String(r.suffix)));
        KeyFieldFilter::install(*r.field, KeyFieldKind::Number);
        *r.button = new QPushButton(QStringLiteral("="), frame);
        (*r.button)->setObjectName(QStringLiteral("Command5%1_2").arg(QLatin1String(r.suffix)));
        (*r.button)->setAutoDefault(false);
        (*r.button)->setFixedWidth(32);
        QLabel* unit = named(QStringLiteral("lblUnit5%1_1").arg(QLatin1String(r.suffix)), QString(), frame);
        derivationUnits_ << unit;
        grid->addWidget(r.option, i + 1, 0);
        grid->addWidget(*r.field, i + 1, 1);
        grid->addWidget(*r.button, i + 1, 2);
        grid->addWidget(unit, i + 1, 3);
    }
    grid->setColumnStretch(1, 1);
    connect(lowerButton_, &QPushButton::clicked, this, &frmFchC::Command5A_Click);
    connect(higherButton_, &QPushButton::clicked, this, &frmFchC::Command5B_Click);
    auto* outer = static_cast<QVBoxLayout*>(frame->layout());
    // The page's layout holds option, field grid and stretch, so count() - 1 is 2 and the new grid
    // goes between the field and the stretch.
    outer->insertLayout(outer->count() - 1, grid);
}

void frmFchC::buildButtons()
{
    const struct {
        QPushButton** button;
        const char* name;
    } buttons[] = {{&cmdNew_, "cmdNew"},     {&cmdSave_, "cmdSave"}, {&cmdDelete_, "cmdDelete"},
                   {&cmdExcel_, "cmdExcel"}, {&cmdHelp_, "cmdHelp"}, {&cmdClose_, "cmdClose"}};
    // With auto-default off, Enter in a field does not press one of these buttons when the form is
    // a dialog; in an edit row that key moves between fields.
    for (const auto& b : buttons) {
        *b.button = new QPushButton(this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setAutoDefault(false);
    }
    connect(cmdNew_, &QPushButton::clicked, this, &frmFchC::cmdNew_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &frmFchC::cmdSave_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmFchC::cmdDelete_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmFchC::cmdExcel_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    // The frames get their places only here. Spare height goes to row 0, as the other rows have no
    // stretch, and the heat page spans both columns.
    auto* right = new QGridLayout;
    right->addWidget(pageFrames_[kComposition], 0, 0);
    right->addWidget(pageFrames_[kHeatCapacity], 0, 1);
    right->addWidget(pageFrames_[kPetroleum], 1, 0);
    right->addWidget(pageFrames_[kCritical], 1, 1);
    right->addWidget(pageFrames_[kFormationHeat], 2, 0, 1, 2);
    right->setRowStretch(0, 4);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : {cmdNew_, cmdSave_, cmdDelete_, cmdExcel_, cmdHelp_, cmdClose_})
        column->addWidget(b);
    column->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pageFrames_[kCompoundRow], 55);
    layout->addLayout(right, 45);
    layout->addLayout(column);
}

}  // namespace voran
