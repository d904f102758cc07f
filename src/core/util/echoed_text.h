#pragma once
// Input quoted back in a log, a message or a listing, cut to a length that
// a damaged or hostile input cannot blow up.

#include <QString>

namespace voran {

inline constexpr int kEchoedTextLength = 200;

// A text longer than 200 characters is cut there and followed by "…" and its
// length ("… (1048576 characters)"); line ends become blanks and every other
// control character is shown as ShownControlCharacters shows it.
QString EchoedText(const QString& text);

// The text with each control character other than tab, carriage return and
// line feed (C0, DEL and C1) shown as "\x" and two hexadecimal digits, so
// that a byte read from a file (ESC, BEL) never reaches a terminal or a log
// as itself: "\x1B[31mRED\x07".
QString ShownControlCharacters(const QString& text);

// A text printed in a field of a listing or a caption: cut to `width`
// characters with "…" as the last one when it is longer.
QString PrintedText(const QString& text, int width);

}  // namespace voran
