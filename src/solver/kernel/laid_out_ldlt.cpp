#include "solver/kernel/laid_out_ldlt.h"

namespace voran::engine {

void LaidOutLdlt::layOutRows(const Matrix& permuted)
{
    const int size = static_cast<int>(permuted.rows());
    const int* const Lp = m_matrix.outerIndexPtr();
    int* const Li = m_matrix.innerIndexPtr();
    std::vector<int> tags(static_cast<std::size_t>(size), 0);
    std::vector<int> pattern(static_cast<std::size_t>(size), 0);
    std::vector<int> count(static_cast<std::size_t>(size), 0);
    rowStart_.assign(static_cast<std::size_t>(size) + 1, 0);
    rowColumn_.clear();
    rowPlace_.clear();
    rowColumn_.reserve(static_cast<std::size_t>(m_matrix.nonZeros()));
    rowPlace_.reserve(static_cast<std::size_t>(m_matrix.nonZeros()));
    // The walk of Eigen's factorisation: the pattern of row k is every node
    // reached in the elimination tree from an entry of column k, on a stack
    // filled from its end.
    for (int k = 0; k < size; ++k) {
        int top = size;
        tags[static_cast<std::size_t>(k)] = k;
        for (Matrix::InnerIterator it(permuted, k); it; ++it) {
            int i = static_cast<int>(it.index());
            if (i > k)
                continue;
            int len = 0;
            for (; tags[static_cast<std::size_t>(i)] != k; i = m_parent[i]) {
                pattern[static_cast<std::size_t>(len++)] = i;
                tags[static_cast<std::size_t>(i)] = k;
            }
            while (len > 0)
                pattern[static_cast<std::size_t>(--top)] = pattern[static_cast<std::size_t>(--len)];
        }
        for (; top < size; ++top) {
            const int i = pattern[static_cast<std::size_t>(top)];
            const int p = Lp[i] + count[static_cast<std::size_t>(i)]++;
            rowColumn_.push_back(i);
            rowPlace_.push_back(p);
            Li[p] = k;
        }
        rowStart_[static_cast<std::size_t>(k) + 1] = static_cast<int>(rowColumn_.size());
    }
    for (int k = 0; k < size; ++k)
        m_nonZerosPerCol[k] = count[static_cast<std::size_t>(k)];
    y_.setZero(size);
}

void LaidOutLdlt::factorLaidOut(const Matrix& permuted)
{
    const int size = static_cast<int>(permuted.rows());
    const int* const Lp = m_matrix.outerIndexPtr();
    const int* const Li = m_matrix.innerIndexPtr();
    double* const Lx = m_matrix.valuePtr();
    const int* const outer = permuted.outerIndexPtr();
    const int* const inner = permuted.innerIndexPtr();
    const double* const value = permuted.valuePtr();
    const int* const column = rowColumn_.data();
    const int* const place = rowPlace_.data();
    // Every entry of y is 0 between the rows (each row clears what it
    // scattered); set so for a factorisation that stopped before.
    y_.setZero(size);
    double* const y = y_.data();
    m_diag.resize(size);
    double* const diag = m_diag.data();
    bool ok = true;
    for (int k = 0; k < size; ++k) {
        // A(0:k, k) scattered into y, duplicates summed, in storage order.
        y[k] = 0.0;
        for (int q = outer[k]; q < outer[k + 1]; ++q)
            if (inner[q] <= k)
                y[inner[q]] += value[q];
        double d = y[k] * m_shiftScale + m_shiftOffset;
        y[k] = 0.0;
        // Row k of L, a sparse triangular solve over its pattern.
        for (int t = rowStart_[static_cast<std::size_t>(k)]; t < rowStart_[static_cast<std::size_t>(k) + 1]; ++t) {
            const int i = column[t];
            const double yi = y[i];
            y[i] = 0.0;
            const double lki = yi / diag[i];
            const int p2 = place[t];
            for (int p = Lp[i]; p < p2; ++p)
                y[Li[p]] -= Lx[p] * yi;
            d -= lki * yi;
            Lx[p2] = lki;
        }
        diag[k] = d;
        if (d == 0.0) {
            ok = false;
            break;
        }
    }
    m_info = ok ? Eigen::Success : Eigen::NumericalIssue;
    m_factorizationIsOk = true;
}

}  // namespace voran::engine
