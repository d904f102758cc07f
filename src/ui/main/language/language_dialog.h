#pragma once
// The language dialog frmLang and the character-set and font dialog frmCHSet.
// frmLang edits the language, character set and font of the configuration
// record in memory; OK makes them the user's (and, for the built-in
// administrator, the program's defaults), writes them into the settings files
// and re-fonts the open windows; Cancel restores the record. frmCHSet, opened
// from frmLang, sets CHARSET and FNAME of the record (gCancelled false) or
// leaves them (gCancelled true).

#include "core/config/config.h"
#include "ui/main/form_base.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace voran {

class frmLang : public FormBase {
    Q_OBJECT
public:
    explicit frmLang(QWidget* parent = nullptr);

    // Button 0 OK, 1 character set and font, 2 Help, 3 Cancel.
    void cmdButton_Click(int index);

protected:
    void DescForm() override;
    void reject() override;

private:
    void SetLanguageDialogCaptions();
    void CurrentCharsetAndFont();
    void SetCharset();
    void Accept();

    TypeCFG copy_;
    std::array<QRadioButton*, 5> optLang_ {};
    std::array<QPushButton*, 4> cmdButton_ {};
    QLabel* lblCharset2_ = nullptr;
    QLabel* lblFont2_ = nullptr;
    QLabel* lblTask_ = nullptr;
    QLabel* lblUser_ = nullptr;
};

// The character-set entries of frmCHSet, in their order: text and number.
struct CharsetEntry {
    const char* text;
    int number;
};
const std::array<CharsetEntry, 10>& CharsetEntries();

// The characters 255 down to 1 of the character set's code page, as the
// first sample line of frmCHSet shows them.
QString CharsetSampleText(int charset);

class frmCHSet : public FormBase {
    Q_OBJECT
public:
    explicit frmCHSet(QWidget* parent = nullptr);

    // Button 0 Accept, 1 Help, 2 Cancel, 3 Set defaults.
    void cmdButton_Click(int index);
    void SelectCharsetEntry(int charset);
    void ShowInFont(int charset, const QString& fontName);

protected:
    void reject() override;

private:
    void FillFontCombo(int charset);
    void cboCharSet_Click();
    void cboFont_Click();
    int selectedCharset() const;
    void FontCombosInSans(int charset);

    QStringList fonts_;
    bool busy_ = false;
    QComboBox* cboCharSet_ = nullptr;
    QComboBox* cboFont_ = nullptr;
    QLineEdit* Text1_ = nullptr;
};

}  // namespace voran
