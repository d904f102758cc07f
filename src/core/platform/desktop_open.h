#pragma once
// Opening a document, a web page or a mail address with the desktop's program
// for it, and saying so when the desktop cannot: the one way the program
// hands anything to the desktop.

#include <QString>

namespace voran {

// Hands the file or address to the desktop, with the busy pointer. A workbook
// the desktop has no program for opens in the spreadsheet program when one is
// installed. When nothing opens it, a box names the file or address; for a text
// file it offers to show the file in the program's own text browser instead.
// True when the desktop took it.
bool OpenWithDesktop(const QString& target);

}  // namespace voran
