#include "solver/kernel/gram_lower.h"

#include <algorithm>

namespace voran::engine {

void IdentityPlusGramLower(const SparseColumns& u, const SparseRows& uRows, const Eigen::VectorXd& rootInverse,
                           GramScratch& scratch, SparseColumns& s)
{
    // With W = D^-1/2 U, S(i, j) = [i == j] + sum over the rows r that hold
    // both columns of W(r, i) W(r, j), r increasing. Column j meets a row r
    // of U exactly when r holds j; the row's columns from j on are then the
    // rest of the row, so each row keeps the position of its next column.
    const int k = static_cast<int>(u.cols());
    const int* uStart = u.outerIndexPtr();
    const int* uRow = u.innerIndexPtr();
    const double* uValue = u.valuePtr();
    const int* rStart = uRows.outerIndexPtr();
    const int* rColumn = uRows.innerIndexPtr();
    const double* rValue = uRows.valuePtr();
    std::vector<int>& next = scratch.next;
    next.assign(rStart, rStart + uRows.outerSize());
    std::vector<double>& sum = scratch.sum;
    std::vector<char>& used = scratch.used;
    std::vector<int>& touched = scratch.touched;
    sum.assign(static_cast<std::size_t>(k), 0.0);
    used.assign(static_cast<std::size_t>(k), 0);
    s.resize(k, k);
    s.reserve(static_cast<Eigen::Index>(k) + u.nonZeros());
    for (int j = 0; j < k; ++j) {
        touched.clear();
        for (int p = uStart[j]; p < uStart[j + 1]; ++p) {
            const int r = uRow[p];
            const double y = rootInverse[r] * uValue[p];
            int& q0 = next[static_cast<std::size_t>(r)];
            for (int q = q0; q < rStart[r + 1]; ++q) {
                const int i = rColumn[q];
                const double x = rootInverse[r] * rValue[q];
                if (!used[static_cast<std::size_t>(i)]) {
                    used[static_cast<std::size_t>(i)] = 1;
                    sum[static_cast<std::size_t>(i)] = x * y;
                    touched.push_back(i);
                } else {
                    sum[static_cast<std::size_t>(i)] += x * y;
                }
            }
            ++q0;
        }
        std::sort(touched.begin(), touched.end());
        s.startVec(j);
        if (touched.empty() || touched.front() != j)
            s.insertBack(j, j) = 1.0;
        for (int i : touched) {
            s.insertBack(i, j) = (i == j ? 1.0 : 0.0) + sum[static_cast<std::size_t>(i)];
            used[static_cast<std::size_t>(i)] = 0;
        }
    }
    s.finalize();
}

}  // namespace voran::engine
