/*
 * Turns the code text of a report cell into its canonical code and the kinds of cell that may use
 * it. One table holds canonical names and aliases side by side; it is built on the first request
 * and then kept unchanged. A lookup normalizes the text and scans the table from the top, so the
 * first row with that name decides. The constants below feed the build, so the first lookup must
 * come after they are initialized.
 */
#include "reports/cells/report_codes.h"

#include <QStringList>

namespace voran {

namespace {

// A kinds string is a set of letters, one per cell kind. U has no rows here because the code field
// of a U cell holds an expression.
const QString kDateKinds = QStringLiteral("D");
const QString kValueKinds = QStringLiteral("ESR");
const QString kHourlyKinds = QStringLiteral("SR");
const QString kBookKinds = QStringLiteral("E");

// A sign for the order and a mark for the direction. ParsePlacement of the D cells accepts the
// same four; a D series under a prefix added only here would be written as a single "*".
const QStringList kPlacePrefixes = {QStringLiteral("+>"), QStringLiteral("->"), QStringLiteral("+^"),
                                    QStringLiteral("-^")};
const QStringList kMethods = {QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("S"),
                              QStringLiteral("L")};

// RxA, RxAV, RxX, RxXV ... RxL, RxLV for the period letter x.
QStringList ValueCodes(const QString& period)
{
    // Five methods, each plain and with "V", give ten codes: for "P" they run RPA, RPAV, RPX and
    // so on to RPLV.
    QStringList codes;
    for (const QString& m : kMethods) {
        codes << QStringLiteral("R") + period + m;
        codes << QStringLiteral("R") + period + m + QStringLiteral("V");
    }
    return codes;
}

std::vector<ReportCodeName> BuildTable()
{
    std::vector<ReportCodeName> t;
    auto code = [&t](const QString& name, const QString& kinds) { t.push_back({name, name, kinds, false}); };
    // A lookup returns the canonical field as it stands and does not search again, so an alias
    // must name the final code, not another alias.
    auto alias = [&t](const QString& name, const QString& canonical, const QString& kinds) {
        t.push_back({name, canonical, kinds, true});
    };

    // Texts and dates of the period.
    code(QStringLiteral("USER"), QStringLiteral("DESR"));
    code(QStringLiteral("DR"), kDateKinds);
    alias(QStringLiteral("DC"), QStringLiteral("DR"), kDateKinds);
    code(QStringLiteral("DPO"), kDateKinds);
    alias(QStringLiteral("DT1"), QStringLiteral("DPO"), kDateKinds);
    alias(QStringLiteral("D1"), QStringLiteral("DPO"), kDateKinds);
    code(QStringLiteral("DPC"), kDateKinds);
    alias(QStringLiteral("DTK"), QStringLiteral("DPC"), kDateKinds);
    // The placement is dropped here: "+>DD" and "-^DD" both become DPC, which the D evaluator
    // writes as one closing day in the code cell itself.
    for (const QString& p : kPlacePrefixes)
        alias(p + QStringLiteral("DD"), QStringLiteral("DPC"), kDateKinds);
    code(QStringLiteral("DPC+1"), kDateKinds);
    alias(QStringLiteral("DTK1"), QStringLiteral("DPC+1"), kDateKinds);
    code(QStringLiteral("DPL"), kDateKinds);
    alias(QStringLiteral("PDO"), QStringLiteral("DPL"), kDateKinds);
    code(QStringLiteral("BTS"), kDateKinds);
    code(QStringLiteral("+>DP"), kDateKinds);
    alias(QStringLiteral("DDS"), QStringLiteral("+>DP"), kDateKinds);
    code(QStringLiteral("->DP"), kDateKinds);
    // ParsePlacement does not know "-<", so this spelling works as a series only through its
    // translation to "->DP".
    alias(QStringLiteral("-<DP"), QStringLiteral("->DP"), kDateKinds);
    alias(QStringLiteral("-DDS"), QStringLiteral("->DP"), kDateKinds);
    code(QStringLiteral("+^DP"), kDateKinds);
    alias(QStringLiteral("DDR"), QStringLiteral("+^DP"), kDateKinds);
    code(QStringLiteral("-^DP"), kDateKinds);
    alias(QStringLiteral("-DDR"), QStringLiteral("-^DP"), kDateKinds);
    for (const QString& p : kPlacePrefixes)
        code(p + QStringLiteral("DP24"), kDateKinds);
    for (const QString& p : kPlacePrefixes)
        code(p + QStringLiteral("DD24"), kDateKinds);

    // Period and closing-day values.
    for (const QString& c : ValueCodes(QStringLiteral("P")))
        code(c, kValueKinds);
    // Flat pairs, alias first and canonical code second: AVG stands for RPA. The loop reads i + 1,
    // so the number of entries must stay even.
    const QStringList periodAliases = {QStringLiteral("AVG"), QStringLiteral("RPA"),  QStringLiteral("AVGV"),
                                       QStringLiteral("RPAV"), QStringLiteral("MAX"), QStringLiteral("RPX"),
                                       QStringLiteral("MAXV"), QStringLiteral("RPXV"), QStringLiteral("MIN"),
                                       QStringLiteral("RPN"),  QStringLiteral("MINV"), QStringLiteral("RPNV"),
                                       QStringLiteral("RS"),   QStringLiteral("RPS"),  QStringLiteral("RSV"),
                                       QStringLiteral("RPSV")};
    for (int i = 0; i < periodAliases.size(); i += 2)
        alias(periodAliases[i], periodAliases[i + 1], kValueKinds);
    for (const QString& c : ValueCodes(QStringLiteral("D")))
        code(c, kValueKinds);
    alias(QStringLiteral("R"), QStringLiteral("RDA"), kValueKinds);
    alias(QStringLiteral("RI"), QStringLiteral("RDA"), kValueKinds);
    alias(QStringLiteral("RV"), QStringLiteral("RDAV"), kValueKinds);
    alias(QStringLiteral("RIV"), QStringLiteral("RDAV"), kValueKinds);
    // The suffix is lost in the lookup: RPA24 comes back as RPA, with S and R as its kinds where
    // RPA itself also allows E.
    for (const QString& c : ValueCodes(QStringLiteral("P")) + ValueCodes(QStringLiteral("D")))
        alias(c + QStringLiteral("24"), c, kHourlyKinds);

    // Daily and hourly values placed over several cells.
    for (const QString& p : kPlacePrefixes)
        for (const QString& c : ValueCodes(QStringLiteral("D")))
            code(p + c, kValueKinds);
    const QStringList placedAliases = {QStringLiteral("SR"),   QStringLiteral("+>RDA"),  QStringLiteral("SRV"),
                                       QStringLiteral("+>RDAV"), QStringLiteral("-SR"),  QStringLiteral("->RDA"),
                                       QStringLiteral("-SRV"), QStringLiteral("->RDAV"), QStringLiteral("RR"),
                                       QStringLiteral("+^RDA"), QStringLiteral("RRV"),   QStringLiteral("+^RDAV"),
                                       QStringLiteral("-RR"),  QStringLiteral("-^RDA"),  QStringLiteral("-RRV"),
                                       QStringLiteral("-^RDAV")};
    for (int i = 0; i < placedAliases.size(); i += 2)
        alias(placedAliases[i], placedAliases[i + 1], kValueKinds);
    // Unlike the unplaced "24" names, these are canonical and keep the suffix, so "+>RDA24" stays
    // distinct from "+>RDA" after the lookup.
    for (const QString& p : kPlacePrefixes)
        for (const QString& c : ValueCodes(QStringLiteral("D")))
            code(p + c + QStringLiteral("24"), kHourlyKinds);

    // Stocks.
    const QStringList stocks = {QStringLiteral("RSO"),  QStringLiteral("PZ"),  QStringLiteral("RSOV"),
                                QStringLiteral("PZV"),  QStringLiteral("RSC1"), QStringLiteral("RP"),
                                QStringLiteral("RSC1V"), QStringLiteral("RPV"), QStringLiteral("RSC"),
                                QStringLiteral("SZ"),   QStringLiteral("RSCV"), QStringLiteral("SZV")};
    // These pairs run the other way round, canonical code first: PZ is the alias of RSO. A pair
    // added in the order of the lists above would swap the two roles.
    for (int i = 0; i < stocks.size(); i += 2) {
        code(stocks[i], kValueKinds);
        alias(stocks[i + 1], stocks[i], kValueKinds);
    }

    // Codes of the cells that read earlier report books.
    for (const char* c : {"VALL", "DALL", "VMON", "DMON", "VPER", "DPER", "VNEW", "DNEW"})
        code(QString::fromLatin1(c), kBookKinds);
    // Cumulative and special codes.
    for (const char* c : {"KSR", "-KSR", "KSRV", "-KSRV", "KRR", "-KRR", "KRRV", "-KRRV", "ZL", "ZL1", "NP", "NP1"})
        code(QString::fromLatin1(c), kValueKinds);
    // Codes known to the evaluation from earlier books.
    for (const char* c : {"RK", "RKV", "RSK", "RSKV", "SRK", "SRKV", "-SRK", "-SRKV", "RRK", "RRKV", "-RRK", "-RRKV",
                          "RR24", "RR24V", "-RR24", "-RR24V", "SR24", "SR24V", "-SR24", "-SR24V"})
        code(QString::fromLatin1(c), kHourlyKinds);
    // Names match only as a whole: SR becomes "+>RDA", while SR24 has its own row and stays SR24.
    return t;
}

}  // namespace

const std::vector<ReportCodeName>& ReportCodeTable()
{
    // Built once, on the first call; the returned reference stays valid until the program's
    // statics are destroyed.
    static const std::vector<ReportCodeName> table = BuildTable();
    return table;
}

ReportCodeLookup LookUpReportCode(const QString& text)
{
    // The comparison below is exact, so names in the table must be upper case. Only outer blanks
    // are removed: " avg " finds RPA, but "+> DP" with its inner blank finds nothing.
    const QString key = text.trimmed().toUpper();
    for (const ReportCodeName& row : ReportCodeTable())
        if (row.name == key)
            return {row.canonical, true, row.kinds};
    // Empty text also ends here, as no row has an empty name. The cell's kind is not tested in
    // this function; a caller has to compare it with the returned kinds.
    return {key, false, QString()};
}

}  // namespace voran
