#pragma once
// Numbers written into fixed-width fields of listings and reports. Each field is
// a prefix part (see PadTextField) followed by the number right-aligned in the
// width of its pattern: intDigits digit positions (all but the last optional)
// and, when decimals > 0, a point and decimals digits. A number longer than its
// field is written whole.

#include <QString>

namespace voran {

// The pattern field; values within the zero tolerance are written as 0, and
// values too small for the decimals shown (|x| < 10^(1 - decimals)) in scientific
// notation with decimals + 1 decimals. Negative digit counts give the prefix part alone.
QString FormatNumberField(double x, int intDigits, int decimals, const QString& prefix = QString(),
                          int prefixWidth = 0);
// The characters of FormatNumberField(x, intDigits, decimals) without a
// prefix, for a field written in place.
struct NumberFieldChars {
    static constexpr int kCapacity = 96;
    char text[kCapacity];
    int size = 0;
};
// Fills `field` and gives true for a fixed-point field of at most kCapacity
// characters; false (field left empty) where FormatNumberField writes the
// number otherwise (scientific notation, counts out of range, not finite).
bool FixedNumberField(double x, int intDigits, int decimals, NumberFieldChars& field);
// As FormatNumberField, but every value below 0.1 in magnitude (zero included) is
// written in scientific notation with decimals - 1 decimals. A blank prefix adds nothing.
QString FormatNumberFieldAuto(double x, int intDigits, int decimals, const QString& prefix = QString(),
                              int prefixWidth = 0);
// The plain fixed-point field; a blank prefix adds nothing.
QString FormatNumberPattern(double x, int intDigits, int decimals, const QString& prefix = QString(),
                            int prefixWidth = 0);
// x formatted with the pattern built from the digit counts (with "E+" and
// expDigits zeros when expDigits > 0); the empty text when any count is negative.
QString BuildNumberFormat(double x, int intDigits, int decimals, int expDigits);

}  // namespace voran
