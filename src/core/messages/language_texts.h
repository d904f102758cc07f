#pragma once
// Language texts: every text the program shows in the user's language is
// looked up by its number. The texts ship with the program as a tab-separated
// table (number, then languages 0..4; 0 is English) compiled into it; start-up
// writes them into table TEXTS of DATA/VORAN.DB when that database is missing
// or older, and the first look-up reads the table into memory.

#include <QString>

#include <array>
#include <vector>

namespace voran {

inline constexpr int kLanguageCount = 5;

// The in-memory copy of the texts table, indexed [language 0..4, number 0..N].
class LanguageTexts {
public:
    // Empties the table to a single empty cell per language.
    void reset();
    // The highest text number held (0 for an empty table).
    int highest() const { return int(cells_[0].size()) - 1; }
    // Grows the table to hold number n; contents are kept.
    void grow(int n);
    // The cell; an empty text outside the table.
    QString cell(int language, int n) const;
    void set(int language, int n, const QString& text);
    // True when at least one text of the language is not empty.
    bool hasTexts(int language) const;

private:
    std::array<std::vector<QString>, kLanguageCount> cells_ {std::vector<QString>(1), std::vector<QString>(1),
                                                             std::vector<QString>(1), std::vector<QString>(1),
                                                             std::vector<QString>(1)};
};

extern LanguageTexts gTexts;

// The text of number n in a language; a negative language means the current
// user's language. Empty when the number has no text or the table cannot be
// loaded. While the table is not loaded every call tries to load it.
QString GetText(int n, int language = -1);

// Reads table TEXTS of the language database at `path` into gTexts; a missing
// or unreadable database leaves the table empty.
void LoadTexts(const QString& path);

// The language database file of the data folder (DATA/VORAN.DB).
QString LanguageDatabasePath();

// Writes the texts shipped with the program into the database at `path` when
// it is missing or holds an older set. Returns false when it could not be
// written; the database is then left as it was.
bool EnsureLanguageDatabase(const QString& path);

// Empties gTexts and clears TextsLoaded, so that the next look-up loads the
// table again (start-up and shutdown).
void ResetLanguageTexts();

// The languages 0..4 whose column holds texts, in ascending order: the
// languages a user may choose. Loads the table when needed.
std::vector<int> LanguagesWithTexts();

}  // namespace voran
