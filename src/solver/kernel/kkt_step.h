#pragma once
// The least-squares step of one iteration solved on the unreduced system
//
//     [ W   J' ] [ d ]   [ g  ]
//     [ J   0  ] [ mu] = [ -r ]
//
// (W the weights 1/F of the measured variables and zero for the unmeasured
// ones, J the Jacobian of the iteration, r its residuals), in place of the
// elimination and the factor of its redundancy rows. The elimination of the
// run's first iteration classifies the system, and that classification says
// which parts take part: equations that it found dependent are left out,
// measured variables that enter no redundancy equation keep their values, and
// so do unmeasured ones whose columns got no pivot, so that the system is
// regular and its solution for the redundant measured variables and the
// observable unmeasured ones is the one the elimination gives. The changes of
// the other unmeasured variables are 0, as in the elimination's step.
//
// The system is scaled symmetrically to unit row maxima and regularised to
// the quasi-definite form [[W + dI, J'], [J, -dI]], which has an LDL' factor
// in any symmetric order; iterative refinement against the unregularised
// system then brings the solve to a relative residual of 1e-12, and where
// its steps converge slowly (a long chain, whose solution the
// regularisation moves most), GMRES preconditioned by the same factor
// finishes it. A system that this factor does not solve so (an
// ill-conditioned one, where the regularisation is too coarse) is factored
// by a sparse LU with partial pivoting instead, refined the same way, for
// the rest of the run. The pattern of J does not change during a run, so
// its fill-reducing order is analysed once and the matrices' patterns are
// laid out once; each iteration writes and factors the values anew, unless
// they are bitwise those of the solve before (an iteration whose point did
// not move, as after a restart step of the SQP passes): then the factor of
// that solve is kept and only the right-hand side is new.

#include "solver/kernel/elimination.h"
#include "solver/kernel/kernel_status.h"
#include "solver/kernel/laid_out_ldlt.h"
#include "solver/kernel/sparse_jacobian.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <vector>

namespace voran::engine {

// What the first elimination of a run decided, by serial number and
// equation number.
struct KktClassification {
    std::vector<char> equationKept;   // by equation: 1 unless it was dependent
    std::vector<char> unmeasuredFree; // by Y serial: 1 when it has a pivot
    std::vector<char> observable;     // by Y serial
    std::vector<char> redundant;      // by X serial: 1 for a redundant column
    int redundantColumns = 0;
    int observableCount = 0;
    int reducedEquations = 0;
    int redundancy = 0;
};

KktClassification classify(const EliminatedSystem& system);
// True when both give the same counts and statuses (the pivots that made
// them may differ).
bool sameClassification(const KktClassification& a, const KktClassification& b);
// True when `last` differs from `first` at most in measured columns that
// `first` found redundant and `last` does not: the same equations' pivots,
// the same free and observable unmeasured variables and no column that
// turned redundant.
bool onlyRedundancyLost(const KktClassification& first, const KktClassification& last);

struct KktStepResult {
    std::vector<double> adjustments;  // by X serial; 0 for non-redundant columns
    std::vector<double> change;       // by Y serial; 0 for unobservable ones
    double qualityMeasured = 0.0;     // as the elimination's step measures it
    double qualityUnmeasured = 0.0;
    double residual = 0.0;            // relative residual of the last refinement
    int refinements = 0;
};

// Relative residual that the refinement must reach.
inline constexpr double kKktResidualLimit = 1e-12;
// The regularisation of the scaled system: kKktRegularisation on the
// variables' and the equations' diagonal until a solve refines slowly; then
// the smaller ones there (kkt_step.cpp says why and when).
inline constexpr double kKktRegularisation = 1e-8;
inline constexpr double kKktSmallEquationRegularisation = 1e-12;
inline constexpr double kKktSmallVariableRegularisation = 1e-12;

class KktStep {
public:
    // The solve of one iteration. `variance` by X serial; `difference`
    // (reconciled minus measured value, by X serial) for the restart step of
    // the SQP passes, which minimises the distance to the measured values,
    // nullptr for the ordinary step, which minimises the adjustment.
    // IllConditioned when the factor fails or the refinement does not reach
    // kKktResidualLimit.
    KernelStatus solve(const SparseJacobian& jacobian, const KktClassification& classes,
                       const std::vector<double>& variance, const std::vector<double>* difference,
                       KktStepResult& out);

    // Analyses made since the run started (none while the pattern is that
    // of the run before, one otherwise) and the solves that took the
    // pivoting factor.
    int analyses() const { return analyses_; }
    int pivotingFactors() const { return pivotingFactors_; }
    // Solves since the run started whose system was bitwise that of the
    // solve before, so that its scaling and factor were kept.
    int keptFactors() const { return keptFactors_; }
    // Starts a run: the regularised factor is tried first again. The
    // layout and the analyses of the run before stay while the next run's
    // classification and patterns are the same (a run repeated on the same
    // task, the periods of a batch): they depend on nothing else.
    void startRun();
    // Forgets them as well.
    void reset();

private:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
    // The places of the system and its matrices' patterns, built when the
    // classification or the pattern of the Jacobian is new (once per run):
    // each iteration then writes only the values.
    struct Layout {
        // The Jacobian and classification that it was built for.
        std::vector<int> measuredColumns, unmeasuredColumns, rowSizes;
        std::vector<char> equationKept, redundant, unmeasuredFree;
        // Places: the redundant measured variables, the free unmeasured
        // ones, the kept equations.
        std::vector<int> xPlace, yPlace, rowPlace;
        int measured = 0, variables = 0, size = 0;
        // In the lower triangle: each column's diagonal and each entry that
        // takes part, in the order the Jacobian's rows give them, with the
        // row and column place of each entry; in the full matrix the places
        // of each diagonal and of each entry and its mirror.
        std::vector<int> diagonal, entry, entryRow, entryColumn, fullDiagonal, entryFullLower, entryFullUpper;
        // The lower triangle's pattern (its values stay 0: the analysis
        // reads the pattern alone) and the full symmetric system.
        Matrix lower, full;
    };
    bool layoutFits(const SparseJacobian& jacobian, const KktClassification& classes) const;
    void buildLayout(const SparseJacobian& jacobian, const KktClassification& classes);
    // Scales the system of the values and weights in the scratch and writes
    // its scaled entries and diagonal, its full symmetric matrix and its
    // norm.
    KernelStatus scaleAndWrite(std::size_t entries);
    // The upper triangle of the regularised system in the factor's order,
    // as the factor's own permutation lays it out, and where each entry of
    // the lower triangle goes in it; built after each analysis.
    void layOutPermuted();
    // x = M^-1 rhs with the LDL' factor M, the permutations folded into its
    // loops (the operations of the factor's own solve, in its order).
    void solveWithFactor(const Eigen::VectorXd& rhs, Eigen::VectorXd& x);

    Layout layout_;
    bool laidOut_ = false;
    // The simplicial LDL' factor, which factors a system already laid out
    // in its order (each iteration writes the values there directly) over
    // the rows of L laid out with the analysis.
    LaidOutLdlt factor_;
    // The upper triangle in the factor's order, the places there of each
    // diagonal and each entry of the lower triangle, the inverse of D and
    // the solve's vector.
    Matrix permuted_;
    std::vector<int> permutedDiagonal_, permutedEntry_;
    Eigen::VectorXd inverseD_, permutedWork_;
    // The vectors of a solve, kept between iterations so that each takes
    // the memory of the one before (no allocation, no page newly touched).
    struct Scratch {
        std::vector<double> weight, values, largest;
        // The scaled measured variables' diagonal and entries of the last
        // scaled system, which its regularised factors are written from.
        std::vector<double> diagonal, scaled;
        // The entries' values and the weights of the last scaled system,
        // which the scaling, the scaled entries, the full system and its
        // norm hold while valuesKept_.
        std::vector<double> keptValues, keptWeight;
        double normK = 0.0;
        Eigen::VectorXd scale, b, absB, z, r, correction, start, w;
        std::vector<Eigen::VectorXd> basis, preconditioned;
    };
    Scratch scratch_;
    Eigen::SparseLU<Matrix, Eigen::COLAMDOrdering<int>> lu_;
    Matrix pattern_;
    bool analysed_ = false;
    bool luAnalysed_ = false;
    bool luTaken_ = false;
    // The regularisation of the equations' diagonal in this run: 1e-8 at
    // its start, the small one after a slow refinement, 1e-8 again for the
    // rest of the run once the small one gave no factor that refines.
    double equationRegularisation_ = kKktRegularisation;
    bool smallRegularisationRefused_ = false;
    // The variables' regularisation in this run: 1e-8, or the small one
    // from the slow refinement on, where the first solve with it refined
    // quickly (kkt_step.cpp, kTrialRefinementRate); 1e-8 for good otherwise.
    double variableRegularisation_ = kKktRegularisation;
    bool smallVariableRegularisationTried_ = false;
    // The kept values are those of the matrices; the regularised factor or
    // the LU is the factor of them.
    bool valuesKept_ = false;
    bool factorKept_ = false;
    bool luKept_ = false;
    int analyses_ = 0;
    int pivotingFactors_ = 0;
    int keptFactors_ = 0;
};

}  // namespace voran::engine
