#include "core/appinfo/fixed_words.h"
#include "core/task/kind_codes.h"

namespace voran {

namespace {

QStringList taskSections()
{
    return {
        QStringLiteral("[TITLE]"),        QStringLiteral("[UNITS]"),        QStringLiteral("[ATMPRES]"),
        QStringLiteral("[COMPONENTS]"),   QStringLiteral("[STREAMS]"),      QStringLiteral("[NODES]"),
        QStringLiteral("[REACTIONS]"),    QStringLiteral("[REACTORS]"),     QStringLiteral("[TEMPERATURES]"),
        QStringLiteral("[PRESSURES]"),    QStringLiteral("[WETNESSES]"),    QStringLiteral("[ROUGHNESSES]"),
        QStringLiteral("[AUXILIARIES]"),  QStringLiteral("[FUNCTIONS]"),    QStringLiteral("[EXCHANGERS]"),
        QStringLiteral("[HEATNODES]"),    QStringLiteral("[EQUATIONS]"),    QStringLiteral("[GROUPS]"),
        QStringLiteral("[YIELDS]"),       QStringLiteral("[COMMENTS]"),     QStringLiteral("[STRMLAYOUT]"),
        QStringLiteral("[NODELAYOUT]"),   QStringLiteral("[EXCHLAYOUT]"),   QStringLiteral("[COMMLAYOUT]"),
        QStringLiteral("[IMAGLAYOUT]"),   QStringLiteral("[INTERVALS]"),    QStringLiteral("[TARGET]"),
        QStringLiteral("[QMINTAG]"),      QStringLiteral("[LASTIMPORT]"),   QStringLiteral("[OUTOFEXPORT]"),
    };
}

QStringList kindList()
{
    return {KindCode(Kind::MF), KindCode(Kind::HF),  QStringLiteral("M"),  QStringLiteral("C"),
            QStringLiteral("T"),  QStringLiteral("P"),   QStringLiteral("X"),  KindCode(Kind::EPS),
            QStringLiteral("V"),  KindCode(Kind::RE),  QStringLiteral("Q"),  KindCode(Kind::HTC),
            KindCode(Kind::QMIN)};
}

QStringList elementSymbols()
{
    return {QStringLiteral("O"),  QStringLiteral("C"), QStringLiteral("H"),  QStringLiteral("N"),
            QStringLiteral("S"),  QStringLiteral("CL"), QStringLiteral("F"), QStringLiteral("BR"),
            QStringLiteral("I"),  QStringLiteral("AH"), QStringLiteral("AR")};
}

QStringList gasNames()
{
    return {QStringLiteral("Oxygen"),   QStringLiteral("Carbon dioxide"), QStringLiteral("Steam"),
            QStringLiteral("Nitrogen"), QStringLiteral("Sulfur dioxide"), QStringLiteral("Chlorine"),
            QStringLiteral("Fluorine"), QStringLiteral("Bromine"),        QStringLiteral("Iodine"),
            QStringLiteral("Argon")};
}

}  // namespace

QStringList gTaskSections = taskSections();
QStringList gKindList = kindList();
QStringList gStatusLetters = {QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("E")};
QStringList gElementSymbols = elementSymbols();
QStringList gGasNames = gasNames();

QString gTypeM = QStringLiteral("M");
QString gTypeN = QStringLiteral("N");
QString gTypeF = QStringLiteral("F");
QString gTypeZ = QStringLiteral("Z");
QString gTypeMC = QStringLiteral("MC");
QString gTypeMN = QStringLiteral("MN");
QString gTypeNN = QStringLiteral("NN");
QString gTypeNO = QStringLiteral("NO");

QString gExcelCaption;

int gHitMargin = 4;
int gExchangerMargin = 4;

void BuildFixedWords()
{
    gTypeM = QStringLiteral("M");
    gTypeN = QStringLiteral("N");
    gTypeF = QStringLiteral("F");
    gTypeZ = QStringLiteral("Z");
    gTypeMC = gTypeM + QStringLiteral("C");
    gTypeMN = gTypeM + gTypeN;
    gTypeNN = gTypeN + gTypeN;
    gTypeNO = gTypeN + QStringLiteral("O");
    gHitMargin = 4;
    gExchangerMargin = 4;
    gElementSymbols = elementSymbols();
    gGasNames = gasNames();
    gTaskSections = taskSections();
    gKindList = kindList();
    gStatusLetters = {QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("E")};
}

}  // namespace voran
