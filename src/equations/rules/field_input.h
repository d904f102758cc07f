#pragma once
// What a user may type into the fields of the program: the key filter by
// field kind and the tests of typed numbers and tolerances. Field kind codes
// are compared after upper-casing. Key codes are character codes; 8 is
// backspace, 13 enter, 27 escape. A refused key sounds the signal and reaches
// the field as nothing (the window layer's key filter swallows it).

#include "core/util/util.h"

#include <QString>

namespace voran {

// The key-press filter of a field kind (TP/TYPE, TPZ/ZTYPE, I/INTEGER,
// V/VALUE, E/ERROR, CN/CNAME, N/NAME, T/DESC, T2/DESC2, G/GROUP, D/DATE, SF;
// any other code passes every key). The result's key code is the character to
// insert, 0 when the key is refused (then with one signal to give).
KeyFilterResult FilterKeyForField(const QString& fieldKind, int keyCode);

// The character is 0-9, A-Z or a-z.
bool IsAlphanumericKey(int keyCode);

// The test of a (partly) typed number: a refusal sets keyCode to 0 and sounds
// the signal; count tells how often the offending character occurs (2 for a
// misplaced sign), 0 when accepted.
void CheckNumberText(const QString& text, int& keyCode, int& count);
// The same for a tolerance: a number, or a number above 0 followed by one "%".
void CheckToleranceText(const QString& text, int& keyCode, int& count);

// The key-up test of a value (V) or error (E) field: a refused text with a
// count of 2 or more loses its last count - 1 characters. Nothing happens for
// key code 0; other kinds only sound the signal.
void CheckNumberFieldText(const QString& fieldKind, QString& text, int& keyCode);

// The tolerance test on a text field's text: a refused text is replaced by the
// previous one. True when the text was kept.
bool CheckTextBoxNumber(QString& text, const QString& previous, int& keyCode);

}  // namespace voran
