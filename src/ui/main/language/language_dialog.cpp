#include "ui/main/language/language_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "startup/startup.h"
#include "ui/main/language/charset_fonts.h"
#include "ui/main/permissions.h"
#include "ui/main/window_helpers.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kLanguageHelp = 32;
constexpr int kCharsetHelp = 104;

// Option buttons of the languages: design caption and caption text.
constexpr struct {
    const char* caption;
    int text;
} kLanguages[] = {{"&English", 177}, {"&Czech", 178}, {"&German", 179}, {"&Spanish", 1768}, {"&Russian", 1769}};

QPushButton* addButton(QWidget* form, QHBoxLayout* row, int index, const QString& caption)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(IndexedName("cmdButton", index));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// The code page whose characters a Windows character-set number stood for.
const char* codePageOf(int charset)
{
    switch (charset) {
    case 238: return "windows-1250";
    case 204: return "windows-1251";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 222: return "windows-874";
    case 255: return "IBM437";
    case 77: return "macintosh";
    default: return "windows-1252";
    }
}

// The sample from its first character on (the highest code).
void ShowSample(QLineEdit* box, int charset)
{
    box->setText(CharsetSampleText(charset));
    box->setCursorPosition(0);
}

}  // namespace

// ---------------------------------------------------------------------------
// frmLang

frmLang::frmLang(QWidget* parent) : FormBase(QStringLiteral("frmLang"), parent)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    copy_ = gCfg;
    gEditAccepted = false;
    // The dialog starts from what the user works with now (the user's
    // character set and font only when the user's settings name a font).
    if (!gUser.Id.isEmpty()) {
        gCfg.Language = gUser.Language;
        if (!gUser.FontName.trimmed().isEmpty()) {
            gCfg.Charset = gUser.Charset;
            gCfg.FontName = gUser.FontName;
        }
    }

    auto* layout = new QVBoxLayout(this);
    auto* languages = new QGroupBox(this);
    languages->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(languages);
    for (int i = 0; i < 5; ++i) {
        optLang_[i] = new QRadioButton(languages);
        optLang_[i]->setObjectName(QStringLiteral("optLang%1").arg(i));
        // A language is offered only when its texts are there.
        optLang_[i]->setEnabled(i == 0 || gTexts.hasTexts(i));
        options->addWidget(optLang_[i]);
        connect(optLang_[i], &QRadioButton::clicked, this, [i] { gCfg.Language = i; });
    }
    layout->addWidget(languages);

    auto* fontBox = new QGridLayout;
    const struct {
        const char* name;
        const char* caption;
        QLabel** value;
        const char* valueName;
    } rows[] = {{"lblCharset1", "Character set:", &lblCharset2_, "lblCharset2"},
                {"lblFont1", "Font:", &lblFont2_, "lblFont2"}};
    int r = 0;
    for (const auto& row : rows) {
        auto* caption = new QLabel(QLatin1String(row.caption), this);
        caption->setObjectName(QLatin1String(row.name));
        *row.value = new QLabel(this);
        (*row.value)->setObjectName(QLatin1String(row.valueName));
        fontBox->addWidget(caption, r, 0);
        fontBox->addWidget(*row.value, r, 1);
        ++r;
    }
    fontBox->setColumnStretch(1, 1);
    layout->addLayout(fontBox);

    auto* buttons = new QHBoxLayout;
    const QString captions[] = {GetText(616, 0), QStringLiteral("Charset && &font ..."), GetText(643, 0),
                                GetText(619, 0)};
    for (int i = 0; i < 4; ++i) {
        cmdButton_[i] = addButton(this, buttons, i, captions[i]);
        connect(cmdButton_[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton_[0]->setDefault(true);
    layout->addLayout(buttons);

    // The status line: the task and the user.
    auto* status = new QHBoxLayout;
    lblTask_ = new QLabel(gTaskFile.Name, this);
    lblTask_->setObjectName(QStringLiteral("Panels_2"));
    lblUser_ = new QLabel(gUser.Id, this);
    lblUser_->setObjectName(QStringLiteral("Panels_3"));
    for (QLabel* panel : {lblTask_, lblUser_}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panel, 1);
    }
    layout->addLayout(status);

    LoadForm(kLanguageHelp);
    const int language = gCfg.Language >= 1 && gCfg.Language <= 4 ? gCfg.Language : 0;
    optLang_[language]->setChecked(true);
    CurrentCharsetAndFont();
}

void frmLang::DescForm()
{
    SetLanguageDialogCaptions();
}

void frmLang::SetLanguageDialogCaptions()
{
    // Always in English, so that a user who chose a language he cannot read
    // finds the way back.
    setWindowTitle(GetText(176, 0).toUpper());
    for (int i = 0; i < 5; ++i) {
        const QString text = GetText(kLanguages[i].text, 0);
        optLang_[i]->setText(text.isEmpty() ? QLatin1String(kLanguages[i].caption) : text);
    }
    cmdButton_[0]->setText(GetText(616, 0));
    cmdButton_[2]->setText(GetText(643, 0));
    cmdButton_[3]->setText(GetText(619, 0));
    SetHelpContextId(this, kLanguageHelp);
}

void frmLang::CurrentCharsetAndFont()
{
    const int charset = gCfg.Charset < 0 ? GetFontCharset() : gCfg.Charset;
    const QString font = gCfg.FontName.trimmed().isEmpty() ? GetSansFontForCharset(charset) : gCfg.FontName;
    lblCharset2_->setText(QString::number(charset));
    lblFont2_->setText(font);
}

void frmLang::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        Accept();
        break;
    case 1:
        SetCharset();
        break;
    case 2:
        ShowFormHelp(this);
        break;
    case 3:
        reject();
        break;
    default:
        break;
    }
}

void frmLang::SetCharset()
{
    gCancelled = true;
    messages().showModal(QStringLiteral("frmCHSet"));
    // A cancelled choice also undoes a language chosen meanwhile.
    if (gCancelled) {
        gCfg = copy_;
        const int language = gCfg.Language >= 1 && gCfg.Language <= 4 ? gCfg.Language : 0;
        optLang_[language]->setChecked(true);
    }
    CurrentCharsetAndFont();
}

void frmLang::Accept()
{
    hide();
    gUser.Language = gCfg.Language;
    gUser.Version = gProgramVersion;
    gUser.Charset = gCfg.Charset;
    gUser.FontName = gCfg.FontName;
    ApplyCharsetAll();
    SetLanguageDialogCaptions();
    LoadCommonCaptions();
    gEditAccepted = true;
    if (!WriteMeridoSection(gUser.SettingsFile)) {
        Beep();
        done(QDialog::Accepted);
        return;
    }
    if (IsBuiltInAdministrator()) {
        gUserDefaults.Language = gCfg.Language;
        gUserDefaults.Version = gProgramVersion;
        gUserDefaults.Charset = gCfg.Charset;
        gUserDefaults.FontName = gCfg.FontName;
        if (!WriteMeridoSection(ProgramConfigPath()))
            Beep();
    }
    done(QDialog::Accepted);
}

void frmLang::reject()
{
    gCfg = copy_;
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// frmCHSet

const std::array<CharsetEntry, 10>& CharsetEntries()
{
    static const std::array<CharsetEntry, 10> entries {{{"Western (0)", 0},
                                                        {"DOS/OEM (255)", 255},
                                                        {"Mac (77)", 77},
                                                        {"Greek (161)", 161},
                                                        {"Turkish (162)", 162},
                                                        {"Baltic (186)", 186},
                                                        {"Cyrillic (204)", 204},
                                                        {"Central European (238)", 238},
                                                        {"Hebrew (177)", 177},
                                                        {"Arabic (178)", 178}}};
    return entries;
}

QString CharsetSampleText(int charset)
{
    QByteArray bytes;
    for (int code = 255; code >= 1; --code)
        bytes.append(char(code));
    QStringDecoder decoder(codePageOf(charset));
    QString text = decoder.isValid() ? decoder.decode(bytes) : QString();
    if (!decoder.isValid() || decoder.hasError())
        text = QString::fromLatin1(bytes);
    // Control characters have no picture: they show as blanks.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

frmCHSet::frmCHSet(QWidget* parent) : FormBase(QStringLiteral("frmCHSet"), parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowTitle(QStringLiteral("Gathering Fonts..."));
    fonts_ = QFontDatabase::families();
    setWindowTitle(QStringLiteral("Select character set & font:"));

    auto* layout = new QGridLayout(this);
    const auto addLabel = [this, layout](const char* name, const char* caption, int row) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setObjectName(QLatin1String(name));
        layout->addWidget(label, row, 0);
    };
    addLabel("Label5", "Character set", 0);
    cboCharSet_ = new QComboBox(this);
    cboCharSet_->setObjectName(QStringLiteral("cboCharSet"));
    for (const CharsetEntry& entry : CharsetEntries())
        cboCharSet_->addItem(QLatin1String(entry.text), entry.number);
    layout->addWidget(cboCharSet_, 0, 1);
    addLabel("Label6", "Font", 1);
    cboFont_ = new QComboBox(this);
    cboFont_->setObjectName(QStringLiteral("cboFont"));
    layout->addWidget(cboFont_, 1, 1);

    const struct {
        const char* label;
        const char* caption;
        const char* box;
    } samples[] = {{"Label1", "Test area (chars 255 to 1)", "Text1"},
                   {"Label2", "Test area (latin alphabet)", "Text2"},
                   {"Label3", "Test area (digits)", "Text3"},
                   {"Label4", "Test text of your own", "Text4"}};
    int row = 2;
    for (const auto& sample : samples) {
        addLabel(sample.label, sample.caption, row);
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(sample.box));
        box->setMinimumWidth(420);
        layout->addWidget(box, row, 1);
        ++row;
    }
    Text1_ = findChild<QLineEdit*>(QStringLiteral("Text1"));
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        letters += QLatin1Char(c);
    findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(letters);
    findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("0123456789"));
    for (const char* name : {"Text1", "Text2", "Text3"}) {
        auto* box = findChild<QLineEdit*>(QLatin1String(name));
        box->setReadOnly(true);
        box->setCursorPosition(0);
    }

    auto* buttons = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("&Accept"), CommonHelpCaption(), CommonCancelCaption(),
                                QStringLiteral("Set &defaults")};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = addButton(this, buttons, i, captions[i]);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    findChild<QPushButton*>(IndexedName("cmdButton", 0))->setDefault(true);
    layout->addLayout(buttons, row, 0, 1, 2);

    LoadForm(kCharsetHelp);

    int charset = gCfg.Charset;
    QString font = gCfg.FontName;
    if (charset < 0) {
        charset = GetFontCharset();
        font = GetSansFontForCharset(charset);
    }
    busy_ = true;
    SelectCharsetEntry(charset);
    FillFontCombo(charset);
    busy_ = false;
    ShowInFont(charset, font);
    connect(cboCharSet_, &QComboBox::activated, this, [this] { cboCharSet_Click(); });
    connect(cboFont_, &QComboBox::activated, this, [this] { cboFont_Click(); });
    gCancelled = false;
    messages().setBusy(false);
}

void frmCHSet::SelectCharsetEntry(int charset)
{
    const int entry = cboCharSet_->findData(charset);
    if (entry < 0) {
        Beep();
        return;
    }
    cboCharSet_->setCurrentIndex(entry);
}

int frmCHSet::selectedCharset() const
{
    return cboCharSet_->currentIndex() < 0 ? -1 : cboCharSet_->currentData().toInt();
}

void frmCHSet::FillFontCombo(int charset)
{
    if (charset < 0)
        return;
    QStringList supporting;
    for (const QString& family : fonts_)
        if (FontSupportsCharset(charset, family))
            supporting << family;
    supporting.sort(Qt::CaseInsensitive);
    cboFont_->clear();
    cboFont_->addItems(supporting);
}

void frmCHSet::FontCombosInSans(int charset)
{
    for (QComboBox* combo : {cboCharSet_, cboFont_})
        combo->setFont(MakeFontForCharset(combo->font(), charset, GetSansFontForCharset(charset), 0));
}

void frmCHSet::ShowInFont(int charset, const QString& fontName)
{
    const QString name = fontName.trimmed().isEmpty() ? GetSansFontForCharset(charset) : fontName.trimmed();
    // The family the font system keeps for the name.
    const QString kept = QFontInfo(QFont(name)).family();
    busy_ = true;
    int entry = cboFont_->findText(kept, Qt::MatchFixedString);
    if (entry < 0)
        entry = cboFont_->findText(name, Qt::MatchFixedString);
    if (entry < 0 && cboFont_->count() > 0)
        entry = 0;
    cboFont_->setCurrentIndex(entry);
    busy_ = false;
    if (Text1_)
        ShowSample(Text1_, charset);
    ApplyFormFont(this, charset, kept, font().pointSizeF());
    FontCombosInSans(charset);
}

void frmCHSet::cboCharSet_Click()
{
    if (busy_ || cboCharSet_->currentIndex() < 0)
        return;
    const int charset = selectedCharset();
    const QString shown = cboFont_->currentText();
    busy_ = true;
    FillFontCombo(charset);
    int entry = cboFont_->findText(shown, Qt::MatchFixedString);
    if (entry < 0 && cboFont_->count() > 0)
        entry = 0;
    cboFont_->setCurrentIndex(entry);
    busy_ = false;
    const QString font = cboFont_->currentText();
    if (!FontSupportsCharset(charset, font)) {
        Beep();
        return;
    }
    if (Text1_)
        ShowSample(Text1_, charset);
    ApplyFormFont(this, charset, font, this->font().pointSizeF());
    FontCombosInSans(charset);
}

void frmCHSet::cboFont_Click()
{
    if (busy_ || cboFont_->currentText().isEmpty())
        return;
    ShowInFont(selectedCharset(), cboFont_->currentText());
}

void frmCHSet::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        if (cboCharSet_->currentIndex() >= 0)
            gCfg.Charset = selectedCharset();
        gCfg.FontName = cboFont_->currentText();
        gCancelled = false;
        done(QDialog::Accepted);
        break;
    case 1:
        ShowFormHelp(this);
        break;
    case 2:
        reject();
        break;
    case 3: {
        gCfg.Charset = GetFontCharset();
        gCfg.FontName = GetSansFontForCharset(gCfg.Charset);
        busy_ = true;
        SelectCharsetEntry(gCfg.Charset);
        FillFontCombo(gCfg.Charset);
        busy_ = false;
        ShowInFont(gCfg.Charset, gCfg.FontName);
        break;
    }
    default:
        break;
    }
}

void frmCHSet::reject()
{
    gCancelled = true;
    QDialog::reject();
}

}  // namespace voran
