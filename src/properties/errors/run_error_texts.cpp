#include "properties/errors/run_error_texts.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "properties/streams/calc_error_context.h"

#include <cstring>

namespace voran {

namespace {

struct NumberedText {
    int code;
    int number;  // language text; 0 = English only
    const char* english;
};

const NumberedText kRunTexts[] = {
    {1, 855, "Unknown file"},
    {2, 856, "Inacceptable path"},
    {3, 858, "Loading task failed"},
    {4, 857, "Inacceptable date(s)"},
    {5, 854, "No import tag in the task"},
    {6, 1024, "Unmatched tags"},
    {7, 1161, "Default settings not restored"},
    {8, 1154, "No variable in the task"},
    {10, 1145, "No export target in the task"},
    {11, 1146, "Reference to unknown export target"},
    {12, 958, "Loading task variant failed"},
    {13, 839, "No export tag in the task"},
    {333, 1729, "Error when creating balance equtions"},
    {334, 1730, "Error when analyzing solvability"},
    {335, 1731, "Error when reconciliating values"},
    {336, 1732, "Error when calculating variables"},
    {337, 1733, "Error when adjoining calculated values"},
    {338, 1734, "Error when calculating right-hand sides"},
    {339, 1735, "Time limit for calculations exceeded"},
    {340, 1134, "Task not converged"},
};

const NumberedText kExpressionTexts[] = {
    {-1, 1271, "Improper format of a number"},
    {-2, 1272, "Invalid character"},
    {-3, 1273, "Equation too complex"},
    {-4, 1274, "Erroneous expression"},
    {-5, 1275, "Improper argument of function"},
    {-6, 1276, "Too big or too small number"},
    {-7, 1277, "Missing value (not found in a database)"},
    {-8, 1278, "Improperly paired parentheses"},
    {-9, 1279, "Unknown identifier"},
    {-10, 1280, "Missing argument of a function"},
    {-11, 1281, "Division by zero"},
    {-12, 1282, "Missing formula"},
    {-13, 1471, "Property calculations failed"},
    {-15, 0, "Not available in this build"},
};

struct ApiText {
    int code;
    const char* english;
};

const ApiText kApiTexts[] = {
    {1, "Input temperature LESS THAN minimum permissible"},
    {2, "Input reduced temperature LESS THAN minimum permissible"},
    {3, "Input pressure LESS THAN minimum permissible"},
    {4, "Input volume LESS THAN minimum permissible"},
    {5, "Input specific gravity LESS THAN minimum permissible"},
    {6, "Input density LESS THAN minimum permissible"},
    {7, "Input viscosity LESS THAN minimum permissible"},
    {8, "Input molecular weight LESS THAN minimum permissible"},
    {9, "Input refractive index LESS THAN minimum permissible"},
    {10, "Input smoke point LESS THAN minimum permissible"},
    {11, "Input pour point LESS THAN minimum permissible"},
    {12, "Input cloud point LESS THAN minimum permissible"},
    {13, "Input parameter LESS THAN minimum permissible"},
    {14, "Input acentric factor LESS THAN minimum permissible"},
    {15, "Input temperature GREATER THAN maximum permissible value"},
    {16, "Input reduced temperature GREATER THAN maximum permissible value"},
    {17, "Input pressure GREATER THAN maximum permissible value"},
    {18, "Input molecular weight GREATER THAN maximum permissible"},
    {19, "Input reduced pressure GREATER THAN maximum permissible value"},
    {20, "Input critical temperature NOT permissible"},
    {21, "Input critical pressure NOT permissible"},
    {22, "Input critical volume NOT permissible"},
    {23, "Input reduced temperature NOT permissible"},
    {24, "Input reduced volume NOT permissible"},
    {25, "Input characteristic volume NOT permissible"},
    {26, "Input API gravity NOT permissible"},
    {27, "Input specific gravity NOT permissible"},
    {28, "Input specific gravity AND API gravity NOT permissible"},
    {29, "Input Watson factor and/or specific gravity NOT permissible"},
    {30, "Input temperature missing or wrong"},
    {31, "Input pressure missing or wrong"},
    {32, "Input concentration missing or wrong"},
    {33, "Input component fraction missing or wrong"},
    {34, "Input molecular weight missing or wrong"},
    {35, "Input density missing or wrong"},
    {36, "Input values for 50 percent volume missing"},
    {37, "Numerical problem - division by zero"},
    {38, "Numerical problem - wrong argument"},
    {39, "Numerical problem - maximum number od iterations exceeded"},
    {40, "Numerical problem - value LESS THAN minimum permissible"},
    {41, "Numerical problem - value GREATER THAN maximum permissible"},
    {42, "Numerical problem - reduced temperature GREATER THAN maximum permissible value"},
    {43, "Numerical problem - reduced pressure LESS THAN minimum permissible"},
    {44, "Numerical problem - reduced pressure GREATER THAN maximum permissible value"},
    {45, "Numerical problem - specific volume LESS THAN minimum permissible"},
    {46, "Numerical problem - volumetric percent GREATER THAN maximum permissible value"},
    {47, "Number of values LESS THAN minimum permissible"},
    {48, "Sum of component fractions NOT permissible"},
    {50, "Input compound name missing"},
    {51, "Input reduced volume LESS THAN minimum permissible"},
    {52, "Input reduced pressure LESS THAN minimum permissible"},
    {53, "Numerical problem - reduced temperature LESS THAN minimum permissible value"},
    {54, "Input compound name unknown"},
    {55, "Numerical problem - reduced pressure LESS THAN minimum permissible value"},
    {56, "Input viscosity GREATER THAN maximum permissible"},
    {57, "Numerical problem - compressibility factor NOT permissible"},
    {58, "Numerical problem - volume constant NOT permissible"},
    {59, "Numerical problem - composition averaged parameter NOT permissible"},
    {60, "Numerical problem - zero temperature difference"},
    {61, "Numerical problem - specific volume NOT permissible"},
};

// Stream property codes: the English wording and the language texts it is
// built from, joined by the separators given.
struct PropertyText {
    int code;
    const char* english;
    int first, second, third;  // language texts; 0 = none
    const char* separator1;
    const char* separator2;
};

const PropertyText kPropertyTexts[] = {
    {1, "Density: missing parameters", 2117, 2114, 0, ": ", ""},
    {2, "Viscosity - missing parameters", 2118, 2114, 0, ": ", ""},
    {3, "Density/Viscosity - missing parameters", 2117, 2118, 2114, "/", ": "},
    {4, "Density: Calculation error", 2117, 2115, 0, ": ", ""},
    {7, "Different phase states", 2116, 0, 0, "", ""},
    {8, "Different calculation approach", 1527, 0, 0, "", ""},
    {12, "Pressure drop: Calculation error", 2119, 2115, 0, ": ", ""},
    {13, "Flowrate conversion: Calculation error", 2120, 2115, 0, ": ", ""},
    {14, "Concentrations conversion: Calculation error", 2121, 2115, 0, ": ", ""},
    {15, "Strapping table: Calculation error", 1742, 2115, 0, ": ", ""},
    {16, "Model of physical properties: Calculation error", 1860, 2115, 0, ": ", ""},
};

template <std::size_t N>
QString numberedText(const NumberedText (&table)[N], int code)
{
    for (const NumberedText& t : table)
        if (t.code == code)
            return RunText(t.number, t.english);
    return QString();
}

// The steam table's codes 1..20 and the language text of code 1.
constexpr int kSteamTableCodes = 20;
constexpr int kFirstSteamTableText = 1251;

}  // namespace

QString RunText(int number, const char* english)
{
    if (gAppState.LibraryMode || number == 0)
        return QString::fromLatin1(english);
    return GetText(number);
}

QString GetRunErrorText(int code) { return numberedText(kRunTexts, code); }

QString GetExpressionErrorText(int code) { return numberedText(kExpressionTexts, code); }

QString GetSteamErrorText(int code)
{
    if (code < 1 || code > 100)
        return QString();
    // The steam table's codes have language texts; the water routines' own
    // codes above them are English only.
    if (code <= kSteamTableCodes && !gAppState.LibraryMode)
        return GetText(kFirstSteamTableText + code - 1);
    return CalcErrorText(code);
}

QString GetApiErrorText(int code)
{
    for (const ApiText& t : kApiTexts)
        if (t.code == code)
            return QString::fromLatin1(t.english);
    return QString();
}

QString GetComponentErrorText(int code)
{
    if (code <= 0)
        return QString();
    const QString text = CalcErrorText(code + 200);
    if (code <= 13)
        return text;
    // Codes without a text of their own: the number in the plain conversion,
    // which puts a blank before it.
    return QStringLiteral("Calculation error ") + StrNumber(code);
}

QString GetCalcErrorText(int code)
{
    if (code < 0)
        return QStringLiteral("Error %1").arg(-code);
    if (code == 0)
        return QString();
    if (code <= 100)
        return GetSteamErrorText(code);
    if (code <= 200)
        return GetApiErrorText(code - 100);
    return GetComponentErrorText(code - 200);
}

QString GetPropertyErrorText(int code)
{
    for (const PropertyText& t : kPropertyTexts) {
        if (t.code != code)
            continue;
        if (gAppState.LibraryMode)
            return QString::fromLatin1(t.english);
        QString text = GetText(t.first);
        if (t.second)
            text += QString::fromLatin1(t.separator1) + GetText(t.second);
        if (t.third)
            text += QString::fromLatin1(t.separator2) + GetText(t.third);
        return text;
    }
    return QString();
}

}  // namespace voran
