/*
 * Lays out and runs the dialog for one node's production record, and registers the report dialogs
 * with the form registry. The record lives in view_, which also decides which fields exist,
 * filters keys and checks texts; the widgets mirror it and pass edits on as they happen. The
 * constructor builds the controls, loads the record and copies its texts into them. Choosing a
 * block changes view_ first and then redraws the enabled state, and OK is the path that saves.
 * Keys typed in a field pass through an event filter, which keeps the text from before the press
 * for the check at the release.
 */
#include "reports/ui/production_window.h"

#include "reports/ui/node_balance_window.h"
#include "reports/ui/report_manager_window.h"
#include "reports/ui/yields_window.h"

#include "core/messages/messages.h"
#include "core/util/util.h"
#include "ui/main/form_base.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 141;

}  // namespace

// BuildForm has to run before the texts are set, because it creates the edit fields for every
// block and field. QLineEdit::setText does not emit textEdited, so filling the fields does not
// write back into view_. ShowState comes last since it reads the loaded block.
frmProd::frmProd(int node, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProd"));
    ApplyFormFont(this);
    BuildForm();
    view_.Load(node);
    for (int b = 0; b < ProductionView::kBlocks; ++b) {
        for (int k = 0; k < ProductionView::kFields; ++k)
            texts_[b][k]->setText(view_.Text(b, k));
    }
    setWindowTitle(view_.Caption());
    SetHelpContextId(this, kHelpContext);
    ShowState();
}

void frmProd::BuildForm()
{
    auto* blocks = new QVBoxLayout;
    for (int b = 0; b < ProductionView::kBlocks; ++b) {
        options_[b] = new QRadioButton(ProductionView::OptionCaption(b), this);
        options_[b]->setObjectName(IndexedName("Option1", b));
        // Listens to clicked, which setChecked does not emit, so ShowState can move the mark
        // without choosing a block again.
        connect(options_[b], &QRadioButton::clicked, this, [this, b] { ChooseBlock(b); });
        frames_[b] = new QGroupBox(this);
        frames_[b]->setObjectName(IndexedName("Frame1", b));
        auto* grid = new QGridLayout(frames_[b]);
        int row = 0;
        for (int k = 0; k < ProductionView::kFields; ++k) {
            const int index = ProductionView::ControlIndex(b, k);
            labels_[b][k] = new QLabel(ProductionView::Label(b, k), frames_[b]);
            labels_[b][k]->setObjectName(IndexedName("Label1", index));
            texts_[b][k] = new QLineEdit(frames_[b]);
            texts_[b][k]->setObjectName(IndexedName("Text1", index));
            texts_[b][k]->installEventFilter(this);
            connect(texts_[b][k], &QLineEdit::textEdited, this,
                    [this, b, k](const QString& text) { view_.SetText(b, k, text); });
            // A field the block lacks still gets its widgets, so texts_[b][k] can be used for
            // every pair without a null test. It is hidden and takes no grid row: with only fields
            // 0 and 2 shown, they land in rows 0 and 1.
            const bool shown = ProductionView::HasField(b, k);
            labels_[b][k]->setVisible(shown);
            texts_[b][k]->setVisible(shown);
            if (shown) {
                grid->addWidget(labels_[b][k], row, 0);
                grid->addWidget(texts_[b][k], row, 1);
                ++row;
            }
        }
        grid->setColumnStretch(1, 1);
        blocks->addWidget(options_[b]);
        blocks->addWidget(frames_[b]);
    }

    auto button = [this](const char* name, const QString& caption, int tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(GetText(tip));
        return b;
    };
    cmdOK_ = button("cmdOK", QStringLiteral("OK"), 22);
    cmdCancel_ = button("cmdCancel", QStringLiteral("Cancel"), 23);
    cmdExcel_ = button("cmdExcel", GetText(1301), 1464);
    cmdHelp_ = button("cmdHelp", GetText(962), 962);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmProd::Accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmProd::Print);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmProd::ShowHelp);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdExcel_, cmdHelp_})
        side->addWidget(b);
    side->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(blocks, 1);
    layout->addLayout(side);
    setMinimumWidth(440);
}

void frmProd::ShowState()
{
    for (int b = 0; b < ProductionView::kBlocks; ++b) {
        frames_[b]->setEnabled(b == view_.block());
        options_[b]->setChecked(b == view_.block());
    }
    cmdOK_->setEnabled(view_.OkEnabled());
}

void frmProd::ChooseBlock(int block)
{
    view_.ChooseBlock(block);
    ShowState();
}

// Cancel goes straight to QDialog::reject, so this is the only place where the form calls Save.
void frmProd::Accept()
{
    view_.Save();
    accept();
}

void frmProd::Print()
{
    view_.WriteWorkbook();
}

void frmProd::ShowHelp()
{
    ShowFormHelp(this);
}

void frmProd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sets block and field to the position of the watched edit field. On false both have run past the
// end of texts_, so they may be used as indexes only after a true result.
bool frmProd::FindField(QObject* watched, int& block, int& field) const
{
    for (block = 0; block < ProductionView::kBlocks; ++block) {
        for (field = 0; field < ProductionView::kFields; ++field) {
            if (texts_[block][field] == watched)
                return true;
        }
    }
    return false;
}

bool frmProd::eventFilter(QObject* watched, QEvent* event)
{
    int b = 0, k = 0;
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !FindField(watched, b, k))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* text = texts_[b][k];
    if (event->type() == QEvent::KeyRelease) {
        QString now = text->text();
        // The check runs at the release, when the editor already holds the new text. It gets
        // previous_ from the last press; when it fails, the text it left in now goes to both the
        // field and view_.
        if (!view_.CheckFieldText(b, k, now, previous_)) {
            text->setText(now);
            view_.SetText(b, k, now);
        }
        return false;
    }
    previous_ = text->text();
    // Swallowed here, so Enter in a field does not reach the dialog and press the default OK
    // button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    const int code = TypedKeyCode(key->key(), key->text(), key->modifiers());
    if (code == 0)
        return false;
    // The filter has three outcomes: the same code lets the editor handle the key, 0 drops it, and
    // another code is inserted in its place. If 44 came back as 46, a full stop would appear where
    // a comma was typed.
    const int typed = ApplyKeyFilter(view_.FilterKey(b, k, code));
    if (typed == code)
        return false;
    if (typed != 0) {
        text->insert(QString(QChar(char16_t(typed))));
        view_.SetText(b, k, text->text());
    }
    return true;
}

void registerReportForms()
{
    registerBalanceForm();
    registerReportManagerForms();
    registerYieldForms();
    registerModalForm(QStringLiteral("frmProd"), [] {
        frmProd form(gEdit.Index);
        CenterForm(&form);
        form.exec();
        gCancelled = form.result() != QDialog::Accepted;
    });
}

}  // namespace voran
