#pragma once
// The request codes of the item pickers, read once from the text a request
// carries (the record gSelection, a control's stored code, an equation token)
// and written back where the text leaves again. The values are named after
// their codes: a "*" reads Star, "~" Tilde, "+" Plus and "-" Minus, so
// PickCode::MFPlusM is "MF+M". Codes compare exactly (letter case matters).

#include "core/task/task.h"

#include <QList>
#include <QString>

namespace voran {

enum class PickCode {
    None,  // a text that is no request code: every picker shows its empty list
    // Task variables and items.
    C, N, R, E, HTC, Q, T, TH1, TH2, TC1, TC2, TStar, TTilde, P, PStar, PTilde, X, XStar, XTilde, EPS, EPSStar,
    EPSTilde, V, VStar, VTilde, UE, FMinus, TID, XID, VID, VID2, HTC2,
    // Streams.
    S, STilde, MF, MFPlus, MFPlusM, MFTilde, HF, HFTilde, PHF, MS, WMS, MCMS, BF,
    // Nodes and reactions.
    RN, HNODE, RNODE, NREAC, NR, RE, PT,
    // Fixed choices.
    PASS, WB, TP, TPZ, FTP, VTP, VTPStar, SFT, LV, TIV, GE, MUM, TASKVAR, AVGVAR, STRAPVAR, QMINU,
    // Units.
    MFU, MFUStar, REU, MFUPlusMLFU, MFUPlusMLFUStar, HFU, HFUStar, HFUTilde, CU, CUStar, TU, TUStar, PU, PUStar, XU,
    XUStar, MU, MUStar, MLU, MLUStar, VLU, VLUStar, CTU, CTUStar, VU, VUStar, DVU, DVUStar, DU, DUStar, HU, HUStar,
    SEU, SEUStar, HTCU, HTCUStar, LU, LUStar, AU, AUStar, UU, UUStar,
    // Functions and property methods.
    F, FPlus, EM, F4, F4Star, PM, PMStar, ASME, UF, UF2, UF3,
    // Results of the last run.
    EP, PS, EPMinus, PSMinus, PSN, PSM, MVAR, MVARStar,
    // Data sources, history, variants, files and printers.
    DS, DSStar, DSPlus, TDS, ET, ETStar, SQL, SQLMinus, HST, VARI, VARI0, QIR, SIM, PRN,
    // Reference databases.
    DC, DCStar, CA, CAStar, DCA, DCAStar, NMAStar, EA, EAStar, STRP, DENS, VISC, AUX, IMG,
    // The several-items picker.
    MTAG, TCH,
};

// The code of a text; PickCode::None for any other text.
PickCode ParsePickCode(const QString& code);
// The text of a code; an empty text for PickCode::None.
const QString& PickCodeText(PickCode code);
// Every code but PickCode::None, in the order above.
QList<PickCode> AllPickCodes();
// The list of the items of a kind, whose request code is the kind's code;
// PickCode::None for a kind that has no such list.
PickCode PickCodeOfKind(Kind kind);
// The kind whose code the request code is (Kind::T for PickCode::T);
// Kind::None for a code that is no kind's.
Kind KindOfPickCode(PickCode code);

}  // namespace voran
