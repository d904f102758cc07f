#!/usr/bin/env python3
"""Solves a random plant written by the run benchmark (VORAN_NETWORK_EXPORT)
with numpy and scipy, as a yardstick for the program's own solve.

The problem is the program's: the weighted sum of squares
sum(((value - measured) / tolerance * 1.96) ** 2) over the measured flows and
concentrations, subject to one balance per node and component
(inflows minus outflows of flow * mass %) and, per stream, the sum of its
concentrations being 100 %. Each iteration solves the sparse KKT system
[[H, J'], [J, 0]] with SuperLU: Gauss-Newton steps (H the weights alone)
until the step is small, then Newton steps with the full Hessian of the
Lagrangian to the optimum. Gauss-Newton steps alone can run away on
these bilinear balances (an unmeasured flow that the noisy concentrations
fix far from its value), so Newton steps begin after at most three.

    bench/scipy_reconcile.py FILE.net [repeats]

prints the sum of squares, the iterations and the best time of the solve
(reading the file is not timed).
"""
import sys
import time

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla


def read(path):
    streams, concs, components = [], [], 0
    with open(path) as f:
        for line in f:
            w = line.split()
            if w[0] == "components":
                components = int(w[1])
            elif w[0] == "stream":
                streams.append((int(w[2]), int(w[3]), int(w[4]), float(w[5]), float(w[6])))
            elif w[0] == "conc":
                concs.append((float(w[3]), float(w[4])))
    return streams, concs, components


class Problem:
    def __init__(self, streams, concs, components):
        n, c = len(streams), components
        self.n, self.c = n, c
        self.frm = np.array([s[0] for s in streams])
        self.to = np.array([s[1] for s in streams])
        flow_measured = np.array([s[2] for s in streams], dtype=bool)
        flow = np.array([s[3] for s in streams])
        flow_tol = np.array([s[4] if s[2] else 1.0 for s in streams])
        conc = np.array([v for v, _ in concs]).reshape(n, c)
        conc_tol = np.array([t for _, t in concs]).reshape(n, c)
        # Unknowns: the n flows, then the n x c concentrations by stream.
        self.measured = np.concatenate([flow, conc.ravel()])
        self.start = self.measured.copy()
        weight = np.concatenate([np.where(flow_measured, (1.96 / flow_tol) ** 2, 0.0),
                                 ((1.96 / conc_tol) ** 2).ravel()])
        self.weight = weight
        # Node rows: (node, component) -> row; node numbers 1..N.
        nodes = max(self.frm.max(), self.to.max())
        self.nodes = nodes
        # Incidence entries (node, stream, sign) without the environment.
        inc = [(t - 1, s, 1.0) for s, t in enumerate(self.to) if t > 0]
        inc += [(f - 1, s, -1.0) for s, f in enumerate(self.frm) if f > 0]
        self.inc_node = np.array([e[0] for e in inc])
        self.inc_stream = np.array([e[1] for e in inc])
        self.inc_sign = np.array([e[2] for e in inc])
        # A plant without components (c = 0) balances its flows alone: one
        # row per node, no concentrations.
        self.rows = nodes * c + n if c else nodes

    def split(self, z):
        return z[:self.n], z[self.n:].reshape(self.n, self.c)

    def constraints(self, z):
        f, x = self.split(z)
        if not self.c:
            bal = np.zeros(self.nodes)
            np.add.at(bal, self.inc_node, self.inc_sign * f[self.inc_stream])
            return bal
        bal = np.zeros((self.nodes, self.c))
        np.add.at(bal, self.inc_node, (self.inc_sign * f[self.inc_stream])[:, None] * x[self.inc_stream])
        return np.concatenate([bal.ravel(), x.sum(axis=1) - 100.0])

    def jacobian(self, z):
        f, x = self.split(z)
        n, c = self.n, self.c
        if not c:
            return sp.csr_matrix((self.inc_sign, (self.inc_node, self.inc_stream)), shape=(self.rows, n))
        comp = np.arange(c)
        k = len(self.inc_node)
        rows = (self.inc_node[:, None] * c + comp[None, :]).ravel()
        # d/dF_s: sign * x_sj; d/dx_sj: sign * F_s.
        r1 = rows
        c1 = np.repeat(self.inc_stream, c)
        v1 = (self.inc_sign[:, None] * x[self.inc_stream]).ravel()
        r2 = rows
        c2 = (n + self.inc_stream[:, None] * c + comp[None, :]).ravel()
        v2 = np.repeat(self.inc_sign * f[self.inc_stream], c)
        r3 = np.repeat(self.nodes * c + np.arange(n), c)
        c3 = n + np.arange(n * c)
        v3 = np.ones(n * c)
        return sp.csr_matrix((np.concatenate([v1, v2, v3]), (np.concatenate([r1, r2, r3]),
                              np.concatenate([c1, c2, c3]))), shape=(self.rows, n + n * c))

    def lagrangian_hessian(self, lam):
        # Each balance term sign * F_s * x_sj adds sign * lambda to the pair.
        n, c = self.n, self.c
        comp = np.arange(c)
        mult = lam[:self.nodes * c].reshape(self.nodes, c)
        v = (self.inc_sign[:, None] * mult[self.inc_node]).ravel()
        r = np.repeat(self.inc_stream, c)
        q = (n + self.inc_stream[:, None] * c + comp[None, :]).ravel()
        size = n + n * c
        return sp.coo_matrix((np.concatenate([v, v]), (np.concatenate([r, q]), np.concatenate([q, r]))),
                             shape=(size, size)).tocsc()

    def sum_squares(self, z):
        return float(np.sum(self.weight * (z - self.measured) ** 2))


def solve(p, tolerance=1e-9, limit=50):
    z = p.start.copy()
    size = len(z)
    lam = np.zeros(p.rows)
    newton = False
    iterations = 0
    for iterations in range(1, limit + 1):
        J = p.jacobian(z)
        H = sp.diags(2.0 * p.weight)
        if newton:
            H = H + p.lagrangian_hessian(lam)
        K = sp.bmat([[H, J.T], [J, None]], format="csc")
        g = 2.0 * p.weight * (z - p.measured)
        rhs = -np.concatenate([g, p.constraints(z)])
        sol = spla.spsolve(K, rhs)
        step, lam = sol[:size], sol[size:]
        z += step
        small = np.max(np.abs(step) / np.maximum(1.0, np.abs(z)))
        if not newton and (small < 1e-3 or iterations >= 3):
            newton = True
        elif newton and small < tolerance:
            break
    return z, iterations


def main():
    path = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    p = Problem(*read(path))
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        z, iterations = solve(p)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    residual = np.max(np.abs(p.constraints(z)))
    print(f"{path}: streams {p.n} components {p.c} equations {p.rows} iterations {iterations} "
          f"sum_squares {p.sum_squares(z):.6f} max_residual {residual:.2e} solve_ms {best * 1000:.1f}")


if __name__ == "__main__":
    main()
