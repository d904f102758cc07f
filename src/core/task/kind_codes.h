#pragma once
// Kind codes: every task variable or result is named by a kind code and one or
// two item numbers. A code text is turned into a Kind once, by ParseKind,
// where it enters (task file, grid cell, statement result, equation token);
// code compares Kind values and writes a code through KindCode.

#include <QString>

namespace voran {

struct VariableKindCodes {
    QString KindMF = QStringLiteral("MF");
    QString KindHF = QStringLiteral("HF");
    QString KindM = QStringLiteral("M");
    QString KindH = QStringLiteral("H");
    QString KindC = QStringLiteral("C");
    QString KindS = QStringLiteral("S");
    QString KindT = QStringLiteral("T");
    QString KindP = QStringLiteral("P");
    QString KindX = QStringLiteral("X");
    QString KindEPS = QStringLiteral("EPS");
    QString KindV = QStringLiteral("V");
    QString KindUDE = QStringLiteral("UDE");
    QString KindNR = QStringLiteral("NR");
    QString KindRE = QStringLiteral("RE");
    QString KindHTC = QStringLiteral("HTC");
    QString KindQ = QStringLiteral("Q");
    QString KindQMIN = QStringLiteral("QMIN");
    QString KindIMB = QStringLiteral("IMB");
    QString KindCP = QStringLiteral("CP");
};

// Set once and never changed.
extern const VariableKindCodes gKinds;

// The kinds that address something in the task record.
enum class Kind {
    None,  // addresses nothing
    S, MF, HF, M,  // a stream, as any quantity, flow rate, heat flow, stock amount
    C,             // a concentration (stream, component)
    T, P, X, EPS, V,
    E, Q, HTC,     // an exchanger, its heat duty, its heat-transfer coefficient
    N, IMB,        // a node, its imbalance
    RN,            // a reaction node
    R,             // a reaction
    NR, RE,        // the extent of a reaction at a reaction node (reactor, position)
    F,             // a task heat function
    F2, F3, F4,    // built-in property methods
    UE, UDE, UF,   // user equations and functions
    SP, Amp, Tilde,  // Temperatures items ("SP", "&", "~")
    ST,            // Pressures items
    MW,            // Streams (molar weight)
    MWC,           // Components (molar weight)
    At,            // Auxiliaries ("@")
    SRC,           // a data source
    QMIN,          // the quality measure of a run
    Result,        // the other results: CHI, IT, STAT, FREE, RED, UO, VARI, QMIN2, INDEP
    Hash,          // "#": accessors that meet it beep
};

// The Kind of a code text (exact, upper case); Kind::None for any other text.
Kind ParseKind(const QString& code);

// The code text a kind is written with; an empty text for Kind::None and for
// Kind::Result, which stands for several codes.
const QString& KindCode(Kind kind);

// True for the kinds that address a stream: S, MF, HF, M.
inline bool IsStreamKind(Kind k)
{
    return k == Kind::S || k == Kind::MF || k == Kind::HF || k == Kind::M;
}

// True for the kinds of the variables that carry a measured value: the
// streams (S, MF, HF, M), C, T, P, X, EPS and V.
inline bool IsMeasuredVariableKind(Kind k)
{
    return k >= Kind::S && k <= Kind::V;
}

// The list a variable kind code is kept in: "S" for every stream kind, else
// the code itself.
QString VariableListKind(const QString& code);
inline Kind VariableListKind(Kind kind)
{
    return IsStreamKind(kind) ? Kind::S : kind;
}

}  // namespace voran
