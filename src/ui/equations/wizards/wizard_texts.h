#pragma once
// The equation texts that the equation wizards generate, without windows:
// the heat-transfer coefficient equation, the isentropic efficiency and
// Stodola's cone law of a turbine stage, the molar (or dry molar)
// concentration of a component, and the averaging reference over several
// instruments. Numbers are written in plain invariant notation (a point, no
// exponent), so that a stored text is the same on every machine.

#include <QString>

namespace voran {

// "[S<stream>]-[V<htc>]*area*[LMTD2<t1:t2:t3:t4:passes>]", AMTD in place of
// LMTD2 for the arithmetic mean; passes is the arrangement's position 0..5.
QString HtcEquationText(const QString& stream, const QString& htc, double area, const QString& hotIn,
                        const QString& hotOut, const QString& coldIn, const QString& coldOut, int passes,
                        bool arithmetic);

// One side of a turbine stage: its water method (position in the water
// catalogue, 0 first) and T, P and X variable names.
struct SteamSide {
    int method = 0;
    QString methodName;
    QString t;
    QString p;
    QString x;
};
// "[F<base:T:P:X>]" with the values the method does not read left empty and
// the base H2OL or H2OV for the liquid and vapour methods.
QString SteamStateToken(const SteamSide& side);
// The isentropic efficiency: "[V<eff>]-[IEE(in;out)]" on the pre-processing
// and model pages (0, 1); the bare "[IEE(in;out[;[T<t>]][;[X<x>]])]" with the
// ideal outlet temperature and wetness on the post-processing page (2).
QString TurbineEfficiencyText(int page, const QString& efficiency, const SteamSide& in, const SteamSide& out,
                              const QString& idealT, const QString& idealX);
// Stodola's cone law around "Sqr(Pi*Pi-Po*Po)/Sqr(Ti)": the parameter times
// the core (page 0), the flow minus that (page 1), and the parameter as the
// flow divided by the whole core (page 2).
QString StodolaText(int page, const QString& stream, const QString& parameter, const QString& tIn,
                    const QString& pIn, const QString& pOut);

// The factor of a concentration unit: 0.01 "%", 1 "%/100", 0.001 "PPT",
// 0.000001 "PPM", 0 any other (trimmed, any case).
double ConcentrationUnitFactor(const QString& unit);
// A number as the stored equations read it: a point, no exponent ("0.000001").
QString EquationNumberText(double value);

// The stored-form equation of the concentration wizard: auxiliary variable
// `auxiliary` (times the unit's factor) minus the molar fraction of component
// `component` in the master stream of `stream`, on a dry basis (without
// water and steam) when `dry`. Components fixed at zero in the master stream
// take no part. `missing` counts components without a molar mass on a mass
// basis; the text is then the head alone.
QString ConcentrationEquation(bool dry, int stream, int component, int auxiliary, const QString& unit, int& missing);
// The component is of type "F" with a measured concentration of zero in the stream.
bool IsComponentFixedAtZero(int stream, int component);

// "[AVGT([source]:[tags]:[units]:[error]:[last])]", each part trimmed and an
// empty part's brackets left out.
QString AvgtReferenceText(const QString& source, const QString& tags, const QString& units, const QString& error,
                          const QString& last);
// An estimated error: a number with a point or a comma (one separator),
// optionally followed by one "%"; empty counts as given.
bool IsAvgtErrorText(const QString& text);

}  // namespace voran
