#pragma once
// The simplicial LDL' factor of a symmetric matrix given by its upper
// triangle in the factor's own order, for a pattern that is factored many
// times. Eigen's factor finds the pattern of each row of L anew in every
// factorisation (a walk up the elimination tree from each entry of the
// row's column); here the rows' patterns, and where each entry of L is
// stored, are laid out once per analysis, and each factorisation does only
// the arithmetic: the same operations as Eigen's own, in its order, so the
// factor is the same to the last bit.

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <vector>

namespace voran::engine {

class LaidOutLdlt : public Eigen::SimplicialLDLT<Eigen::SparseMatrix<double, Eigen::ColMajor, int>, Eigen::Lower,
                                                 Eigen::AMDOrdering<int>> {
public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

    // Eigen's own factorisation of `permuted` (the upper triangle in the
    // order of the analysis).
    void factorPermuted(const Matrix& permuted) { this->template factorize_preordered<true>(permuted); }
    // Lays out the rows of L for the pattern of `permuted`, after
    // analyzePattern of a matrix of that pattern.
    void layOutRows(const Matrix& permuted);
    // The factorisation of `permuted`, of the pattern laid out last: the
    // factor, D and info() are those of factorPermuted.
    void factorLaidOut(const Matrix& permuted);

private:
    // By row k of L: its columns in the order the factorisation takes them
    // (rowStart_[k] .. rowStart_[k + 1]) and where each entry is stored.
    std::vector<int> rowStart_, rowColumn_, rowPlace_;
    Eigen::VectorXd y_;
};

}  // namespace voran::engine
