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

// Eigen's approximate minimum degree order, for the full symmetric matrix
// that the factor's analysis hands its ordering. Eigen's AMDOrdering first
// forms the pattern of A' + A by a transpose and a sum; for a symmetric A
// that is the pattern of A' alone, in the same sorted order, so the order
// found is the same, for about a fifth of the analysis' time less.
struct SymmetricAmdOrdering {
    using PermutationType = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;
    template <typename MatrixType>
    void operator()(const MatrixType& symmetric, PermutationType& perm) const
    {
        Eigen::SparseMatrix<typename MatrixType::Scalar, Eigen::ColMajor, int> pattern = symmetric.transpose();
        Eigen::internal::minimum_degree_ordering(pattern, perm);
    }
};

class LaidOutLdlt : public Eigen::SimplicialLDLT<Eigen::SparseMatrix<double, Eigen::ColMajor, int>, Eigen::Lower,
                                                 SymmetricAmdOrdering> {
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
