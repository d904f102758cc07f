#!/usr/bin/env python3
"""Fits the ideal-gas heat capacity of VAPORCP.tsv to the NASA polynomials of
NASA7.tsv (7-coefficient form) and NASA9.tsv (9-coefficient form).

VAPORCP holds Cp = A + B T + C T^2 + D T^3 + E T^4 [J/(mol K), T in K] over one
range. The published NASA form has two ranges; this script samples the
published Cp every 10 K over TMIN..TMAX (298.15 K, or the NASA lower bound when
that is higher, to 1500 K, or the NASA upper bound when that is lower), fits the
one polynomial by least squares and records the largest absolute deviation
MAXDEV [J/(mol K)] of the rounded coefficients from the sampled data, rounded
up. Run it after a change of NASA7.tsv or NASA9.tsv:

    python3 data/refdata/fit_vaporcp.py

Plain Python on purpose: no package is needed to reproduce the table.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
R = 8.31451  # J/(mol K): the gas constant both NASA compilations were made with
T_FIT_MIN = 298.15
T_FIT_MAX = 1500.0
STEP = 10.0


def read_table(name):
    """The rows of a tab-separated table as dicts by its header line; `name`
    is a file of this folder or a whole path."""
    rows = []
    header = None
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            rows.append(dict(zip(header, cells)))
    return rows


def nasa_cp(row, t):
    part = "L" if t <= float(row["TMID"]) else "H"
    a = [float(row[f"{part}{i}"]) for i in range(1, 6)]
    return R * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))))


def nasa9_cp(row, t):
    part = "L" if t <= float(row["TMID"]) else "H"
    a = [float(row[f"{part}{i}"]) for i in range(1, 8)]
    return R * (a[0] / t ** 2 + a[1] / t + a[2] + t * (a[3] + t * (a[4] + t * (a[5] + t * a[6]))))


def sample_points(tmin, tmax):
    points = [tmin]
    t = math.ceil(tmin / STEP) * STEP
    while t < tmax:
        if t > tmin:
            points.append(t)
        t += STEP
    points.append(tmax)
    return points


def solve(matrix, vector):
    n = len(vector)
    m = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(col + 1, n):
            factor = m[r][col] / m[col][col]
            for c in range(col, n + 1):
                m[r][c] -= factor * m[col][c]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][c] * x[c] for c in range(r + 1, n))) / m[r][r]
    return x


def fit(ts, cps):
    # In tau = T / 1000 the normal equations stay well conditioned.
    taus = [t / 1000.0 for t in ts]
    ata = [[sum(tau ** (i + j) for tau in taus) for j in range(5)] for i in range(5)]
    atb = [sum(cp * tau ** i for tau, cp in zip(taus, cps)) for i in range(5)]
    c = solve(ata, atb)
    return [float(f"{c[i] / 1000.0 ** i:.10g}") for i in range(5)]


def polynomial(coefficients, t):
    a, b, c, d, e = coefficients
    return a + t * (b + t * (c + t * (d + t * e)))


def round_up(x):
    if x <= 0:
        return 0.001
    digits = 2 - int(math.floor(math.log10(x)))
    scale = 10.0 ** digits
    return math.ceil(x * scale) / scale


def main():
    out = [
        "# Ideal-gas heat capacity of the components, fitted by fit_vaporcp.py to",
        "# the NASA polynomials of NASA7.tsv and NASA9.tsv (do not edit by hand:",
        "# run the script).",
        "# Cp = A + B T + C T^2 + D T^3 + E T^4 in J/(mol K), T in K, valid from",
        "# TMIN to TMAX [K]; MAXDEV [J/(mol K)] is the largest deviation from the",
        "# published Cp sampled every 10 K over that range.",
        "NAME\tA\tB\tC\tD\tE\tTMIN\tTMAX\tMAXDEV\tSOURCE",
    ]
    published = [(row, nasa_cp) for row in read_table("NASA7.tsv")]
    published += [(row, nasa9_cp) for row in read_table("NASA9.tsv")]
    for row, cp_of in published:
        tmin = max(T_FIT_MIN, float(row["TLOW"]))
        tmax = min(T_FIT_MAX, float(row["THIGH"]))
        ts = sample_points(tmin, tmax)
        cps = [cp_of(row, t) for t in ts]
        coefficients = fit(ts, cps)
        deviation = max(abs(polynomial(coefficients, t) - cp) for t, cp in zip(ts, cps))
        cells = [row["NAME"]] + [f"{c:.10g}" for c in coefficients]
        cells += [f"{tmin:g}", f"{tmax:g}", f"{round_up(deviation):g}", "VAPORCPFIT"]
        out.append("\t".join(cells))
    with open(os.path.join(HERE, "VAPORCP.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
