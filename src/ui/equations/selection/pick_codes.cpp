/*
 * Translates between the request codes of the pickers and their texts. A single constant table
 * pairs each code with its text, and a lookup object built from it on first use serves both
 * directions. The conversions to and from Kind have no table of their own: they go through the
 * text, so a kind and a request code belong together only by being spelled alike.
 */
#include "ui/equations/selection/pick_codes.h"

#include "core/util/util.h"

namespace voran {

namespace {

using P = PickCode;

// A new PickCode needs an entry here as well as in the enum, or it has no text and cannot be
// parsed. PickCode::None is left out on purpose, being the answer for an unknown text.
// AllPickCodes returns the codes in this order, which follows the enum.
constexpr CodeText<PickCode> kCodes[] = {
    {P::C, "C"}, {P::N, "N"}, {P::R, "R"}, {P::E, "E"}, {P::HTC, "HTC"}, {P::Q, "Q"}, {P::T, "T"},
    {P::TH1, "TH1"}, {P::TH2, "TH2"}, {P::TC1, "TC1"}, {P::TC2, "TC2"}, {P::TStar, "T*"}, {P::TTilde, "T~"},
    {P::P, "P"}, {P::PStar, "P*"}, {P::PTilde, "P~"}, {P::X, "X"}, {P::XStar, "X*"}, {P::XTilde, "X~"},
    {P::EPS, "EPS"}, {P::EPSStar, "EPS*"}, {P::EPSTilde, "EPS~"}, {P::V, "V"}, {P::VStar, "V*"},
    {P::VTilde, "V~"}, {P::UE, "UE"}, {P::FMinus, "F-"}, {P::TID, "TID"}, {P::XID, "XID"}, {P::VID, "VID"},
    {P::VID2, "VID2"}, {P::HTC2, "HTC2"},
    {P::S, "S"}, {P::STilde, "S~"}, {P::MF, "MF"}, {P::MFPlus, "MF+"}, {P::MFPlusM, "MF+M"},
    {P::MFTilde, "MF~"}, {P::HF, "HF"}, {P::HFTilde, "HF~"}, {P::PHF, "PHF"}, {P::MS, "MS"}, {P::WMS, "WMS"},
    {P::MCMS, "MCMS"}, {P::BF, "BF"},
    {P::RN, "RN"}, {P::HNODE, "HNODE"}, {P::RNODE, "RNODE"}, {P::NREAC, "NREAC"}, {P::NR, "NR"}, {P::RE, "RE"},
    {P::PT, "PT"},
    {P::PASS, "PASS"}, {P::WB, "WB"}, {P::TP, "TP"}, {P::TPZ, "TPZ"}, {P::FTP, "FTP"}, {P::VTP, "VTP"},
    {P::VTPStar, "VTP*"}, {P::SFT, "SFT"}, {P::LV, "LV"}, {P::TIV, "TIV"}, {P::GE, "GE"}, {P::MUM, "MUM"},
    {P::TASKVAR, "TASKVAR"}, {P::AVGVAR, "AVGVAR"}, {P::STRAPVAR, "STRAPVAR"}, {P::QMINU, "QMINU"},
    {P::MFU, "MFU"}, {P::MFUStar, "MFU*"}, {P::REU, "REU"}, {P::MFUPlusMLFU, "MFU+MLFU"},
    {P::MFUPlusMLFUStar, "MFU+MLFU*"}, {P::HFU, "HFU"}, {P::HFUStar, "HFU*"}, {P::HFUTilde, "HFU~"},
    {P::CU, "CU"}, {P::CUStar, "CU*"}, {P::TU, "TU"}, {P::TUStar, "TU*"}, {P::PU, "PU"}, {P::PUStar, "PU*"},
    {P::XU, "XU"}, {P::XUStar, "XU*"}, {P::MU, "MU"}, {P::MUStar, "MU*"}, {P::MLU, "MLU"}, {P::MLUStar, "MLU*"},
    {P::VLU, "VLU"}, {P::VLUStar, "VLU*"}, {P::CTU, "CTU"}, {P::CTUStar, "CTU*"}, {P::VU, "VU"},
    {P::VUStar, "VU*"}, {P::DVU, "DVU"}, {P::DVUStar, "DVU*"}, {P::DU, "DU"}, {P::DUStar, "DU*"}, {P::HU, "HU"},
    {P::HUStar, "HU*"}, {P::SEU, "SEU"}, {P::SEUStar, "SEU*"}, {P::HTCU, "HTCU"}, {P::HTCUStar, "HTCU*"},
    {P::LU, "LU"}, {P::LUStar, "LU*"}, {P::AU, "AU"}, {P::AUStar, "AU*"}, {P::UU, "UU"}, {P::UUStar, "UU*"},
    {P::F, "F"}, {P::FPlus, "F+"}, {P::EM, "EM"}, {P::F4, "F4"}, {P::F4Star, "F4*"}, {P::PM, "PM"},
    {P::PMStar, "PM*"}, {P::ASME, "ASME"}, {P::UF, "UF"}, {P::UF2, "UF2"}, {P::UF3, "UF3"},
    {P::EP, "EP"}, {P::PS, "PS"}, {P::EPMinus, "EP-"}, {P::PSMinus, "PS-"}, {P::PSN, "PSN"}, {P::PSM, "PSM"},
    {P::MVAR, "MVAR"}, {P::MVARStar, "MVAR*"},
    {P::DS, "DS"}, {P::DSStar, "DS*"}, {P::DSPlus, "DS+"}, {P::TDS, "TDS"}, {P::ET, "ET"}, {P::ETStar, "ET*"},
    {P::SQL, "SQL"}, {P::SQLMinus, "SQL-"}, {P::HST, "HST"}, {P::VARI, "VARI"}, {P::VARI0, "VARI0"},
    {P::QIR, "QIR"}, {P::SIM, "SIM"}, {P::PRN, "PRN"},
    {P::DC, "DC"}, {P::DCStar, "DC*"}, {P::CA, "CA"}, {P::CAStar, "CA*"}, {P::DCA, "DCA"}, {P::DCAStar, "DCA*"},
    {P::NMAStar, "NMA*"}, {P::EA, "EA"}, {P::EAStar, "EA*"}, {P::STRP, "STRP"}, {P::DENS, "DENS"},
    {P::VISC, "VISC"}, {P::AUX, "AUX"}, {P::IMG, "IMG"},
    {P::MTAG, "MTAG"}, {P::TCH, "TCH"},
};

const CodeTexts<PickCode>& codeTexts()
{
    // Being local to the function, the object is built at the first call, so code that runs during
    // static initialisation elsewhere can use it too. It lives until the program ends, which suits
    // PickCodeText returning a reference.
    static const CodeTexts<PickCode> texts(kCodes);
    return texts;
}

}  // namespace

PickCode ParsePickCode(const QString& code)
{
    return codeTexts().parse(code);
}

const QString& PickCodeText(PickCode code)
{
    return codeTexts().text(code);
}

QList<PickCode> AllPickCodes()
{
    QList<PickCode> codes;
    for (const CodeText<PickCode>& c : kCodes)
        codes.append(c.code);
    return codes;
}

// Kind::T gives the text "T", which parses to PickCode::T. Changing the spelling on one side only
// would cut this link without a compile error.
PickCode PickCodeOfKind(Kind kind)
{
    return ParsePickCode(KindCode(kind));
}

// The reverse route: the request code's text is parsed as a kind, so codes with a suffix such as
// "T*" do not count as their base kind.
Kind KindOfPickCode(PickCode code)
{
    return ParseKind(PickCodeText(code));
}

}  // namespace voran
