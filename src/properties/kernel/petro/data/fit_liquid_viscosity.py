#!/usr/bin/env python3
"""Fits the liquid-viscosity sets of liquid_viscosity.tsv.

Form (procedure 11A2.1): ln(mu / Pa s) = A + B / T + C ln(T / K) + D T, fitted by
least squares in ln mu to published saturated-liquid viscosities: the IAPWS
2008 values of water listed below, and the published correlations of
viscosity_correlations.tsv (phase L) sampled at POINTS temperatures evenly
spread over their range. Where the four-term form cannot follow a correlation
within TARGET over its whole range, the range is narrowed a kelvin at a time
(from below while the lower end lies under half the critical temperature of
data/refdata/CRIT.tsv, else from above) until it does. The sampled points go
to liquid_viscosity_points.tsv, which the tests read; MAXDEV is the largest
relative deviation [%] of the rounded coefficients from those points, rounded
up to 0.01. Run it after a change of the data:

    python3 src/properties/kernel/petro/data/fit_liquid_viscosity.py

Plain Python on purpose: no package is needed to reproduce the tables.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REFDATA = os.path.join(HERE, "..", "..", "..", "..", "..", "data", "refdata")
# The least-squares solver of the components data's own fit.
sys.path.insert(0, REFDATA)
from fit_vaporcp import read_table, solve  # noqa: E402

POINTS = 30
TARGET = 0.01

# Saturated liquid water [K, uPa s]: the IAPWS Formulation 2008 for the
# viscosity of ordinary water substance (industrial form) at the saturated
# liquid densities of IAPWS-IF97 (IAPWS08 in the table's sources).
WATER = [
    (275.00, 1682.1324), (300.00, 853.7511), (325.00, 529.9545),
    (350.00, 368.4619), (375.00, 276.2132), (400.00, 218.6236),
    (425.00, 180.2282), (450.00, 153.2194), (475.00, 133.2924),
    (500.00, 117.8997), (525.00, 105.4343), (550.00, 94.8029),
    (575.00, 85.1583),
]

LIQUID_HEADER = """\
# Liquid-viscosity sets of the library's compounds, read by procedure 11A2.1:
#   ln(mu / Pa s) = A + B / T + C ln(T / K) + D T,  Tmin <= T <= Tmax [K],
# fitted by fit_liquid_viscosity.py beside this file (do not edit by hand: run
# the script) to the saturated-liquid viscosities named in SOURCE, whose
# sampled points are in liquid_viscosity_points.tsv; MAXDEV is the fit's
# largest relative deviation from them [%]. A compound without a row has no
# set here (11A2.1 answers 1).
# Sources:
# [IAPWS08] IAPWS, Release on the IAPWS Formulation 2008 for the Viscosity of
#           Ordinary Water Substance (industrial form), at the saturated-liquid
#           densities of IAPWS-IF97; IAPWS releases are free to use.
# [P2313]   Perry's Chemical Engineers' Handbook, 8th ed. (2008), Table 2-313,
#           DIPPR equation 101, as viscosity_correlations.tsv holds it (see
#           there); sampled over the range given here.
"""

POINTS_HEADER = """\
# The points the {what} sets of {table} are fitted to, written by
# {script} (do not edit by hand): key (compounds.tsv), T [K], mu [Pa s]
# (8 significant digits), and the source of the value.
"""


def critical_temperatures():
    return {r["NAME"]: float(r["TC"]) for r in read_table(os.path.join(REFDATA, "CRIT.tsv"))}


def correlations(phase):
    return [r for r in read_table(os.path.join(HERE, "viscosity_correlations.tsv")) if r["phase"] == phase]


def published(row, t):
    """The published correlation of a row of viscosity_correlations.tsv [Pa s]."""
    c = [float(row["C%d" % i]) for i in range(1, 6)]
    if row["form"] == "DIPPR101":
        return math.exp(c[0] + c[1] / t + c[2] * math.log(t) + c[3] * t ** c[4])
    if row["form"] == "DIPPR102":
        return c[0] * t ** c[1] / (1.0 + c[2] / t + c[3] / (t * t))
    raise ValueError("unknown form " + row["form"])


def rounded(x, digits=8):
    return float("%.*g" % (digits, x))


def sample(row, lo, hi):
    return [(rounded(t), rounded(published(row, t))) for t in
            (lo + (hi - lo) * i / (POINTS - 1) for i in range(POINTS))]


def least_squares(points, basis, target):
    m = [[sum(f(t) * g(t) for t, _ in points) for g in basis] for f in basis]
    v = [sum(f(t) * target(mu) for t, mu in points) for f in basis]
    return [rounded(x) for x in solve(m, v)]


def largest_deviation(points, evaluate):
    return max((abs(evaluate(t) / mu - 1.0), t) for t, mu in points)


def percent_up(dev):
    return math.ceil(dev * 1e4 - 1e-9) / 100


LIQUID_BASIS = [lambda t: 1.0, lambda t: 1.0 / t, lambda t: math.log(t), lambda t: t]


def liquid(c):
    return lambda t: math.exp(c[0] + c[1] / t + c[2] * math.log(t) + c[3] * t)


def fit_liquid(points):
    c = least_squares(points, LIQUID_BASIS, math.log)
    return c, largest_deviation(points, liquid(c))


def narrowed_fit(row, tc, fit, target=TARGET):
    """Fits a correlation over its range, narrowed until the fit is within target."""
    lo, hi = float(row["TMIN"]), float(row["TMAX"])
    while True:
        points = sample(row, lo, hi)
        c, (dev, _) = fit(points)
        if dev <= target:
            return lo, hi, points, c, dev
        if lo + 1.0 < 0.5 * tc:
            lo = float(math.ceil(lo + 1.0))
        else:
            hi = float(math.floor(hi - 1.0))


def write(path, header, columns, rows):
    with open(path, "w", encoding="utf-8") as f:
        f.write(header)
        f.write("\t".join(columns) + "\n")
        for r in rows:
            f.write("\t".join(r) + "\n")


def main():
    tc = critical_temperatures()
    table, points_out = [], []
    water = [(t, rounded(mu * 1e-6)) for t, mu in WATER]
    sets = [("Steam", water, "IAPWS08")]
    for row in correlations("L"):
        lo, hi, points, _, _ = narrowed_fit(row, tc[row["key"]], fit_liquid)
        sets.append((row["key"], points, row["source"]))
    for key, points, source in sets:
        c, (dev, _) = fit_liquid(points)
        table.append([key] + ["%.8g" % x for x in c]
                     + ["%g" % points[0][0], "%g" % points[-1][0], "%.2f" % percent_up(dev), source])
        points_out += [[key, "%.8g" % t, "%.8g" % mu, source] for t, mu in points]
    write(os.path.join(HERE, "liquid_viscosity.tsv"), LIQUID_HEADER,
          ["key", "A", "B", "C", "D", "Tmin", "Tmax", "MAXDEV", "source"], table)
    write(os.path.join(HERE, "liquid_viscosity_points.tsv"),
          POINTS_HEADER.format(what="liquid-viscosity", table="liquid_viscosity.tsv",
                               script="fit_liquid_viscosity.py")
          + LIQUID_HEADER[LIQUID_HEADER.index("# Sources:"):],
          ["key", "T", "mu", "source"], points_out)


if __name__ == "__main__":
    main()
