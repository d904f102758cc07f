#pragma once
// The results of a run addressed by code number 1..10 (QMIN, CHI, IT, STAT,
// FREE, RED, UO, VARI, QMIN2, INDEP) and the list of selectable results
// (positions 1..8: QMIN, QMIN2, IT, STAT, INDEP, RED, UO, VARI).

#include <QString>

namespace voran {

// The code of code number n and its position in the selectable list (0 when
// not selectable); "" and 0 for any other n.
QString GetResultCode(int n, int& position);
// The code number whose code equals `code` ignoring case; 0 when none.
int FindResultCode(const QString& code);
// Number of code numbers that have a code: 10.
int GetResultCodeCount();
// The language text number that names code number n; 0 for any other n.
int GetResultCodeTextNumber(int n);
// The language text number of a position of the selectable list and the code
// number it stands for; 0 and 0 for any other position.
int GetResultListTextNumber(int position, int& codeNumber);

// The language text of code number n; "" for any other n.
QString GetResultCodeText(int n);
// The list text of a position of the selectable list and the code number it
// stands for; "" and 0 for any other position.
QString GetResultCodeTextAndGroup(int position, int& codeNumber);
// The position of the selectable list whose list text equals text, ignoring
// case; 0 when none. The search ends at the first position without a text.
int FindResultCodeByText(const QString& text);

}  // namespace voran
