#pragma once
// The small matrix of the sparse low-rank form of P (see redundancy_factor.h):
// S = I + W'W with W = D^-1/2 U, formed in one pass over U's rows, lower
// triangle only. Each entry sums the products of the rows that hold both of
// its columns in increasing row order and keeps every pair that meets, zeros
// included: the numbers and the pattern of Eigen's I + W'W, without its
// product's copies and conversions.

#include <Eigen/SparseCore>

#include <vector>

namespace voran::engine {

using SparseColumns = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using SparseRows = Eigen::SparseMatrix<double, Eigen::RowMajor, int>;

// Accumulator of the columns of S, kept by its owner over the iterations.
struct GramScratch {
    std::vector<int> next, touched;
    std::vector<double> sum;
    std::vector<char> used;
};

// S's lower triangle by columns (rows increasing) into `s`, from U by columns
// and the same U by rows, and D^-1/2 by row of U.
void IdentityPlusGramLower(const SparseColumns& u, const SparseRows& uRows, const Eigen::VectorXd& rootInverse,
                           GramScratch& scratch, SparseColumns& s);

}  // namespace voran::engine
