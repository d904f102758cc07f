#pragma once
// The task items behind the columns of the solved system, for the
// propagation of errors, the parametric sensitivity and the redundancy
// matrices: which measured items stand in an X column, which item a computed
// column is, and how an item is labelled, described and converted between
// task and internal units. All read gTask (the solved copy in internal units)
// and gSolver.

#include "analysis/kernel/influence_coefficients.h"
#include "analysis/propagation/propagation.h"

#include <iterator>
#include <memory>
#include <vector>

namespace voran {

// The measured items of each X serial number (1..MeasuredCount), found in
// the order streams, concentrations of multi-component streams (with
// component balances), temperatures, pressures, wetnesses, roughnesses and
// the auxiliary variables, the generated ones last. Reaction extents are
// numbered among the unmeasured variables and never stand in an X column.
class MeasuredItems {
public:
    MeasuredItems();
    const std::vector<SolvedVariable>& ofSerial(int serial) const;
    // The items of X column f (1..MeasuredCount).
    const std::vector<SolvedVariable>& ofColumn(int column) const;

private:
    std::vector<std::vector<SolvedVariable>> bySerial_;
};

// The computed variable of each observable column, found once.
class ComputedItems {
public:
    ComputedItems();
    // Kind::None for a column out of range; for kind NR the component is
    // the reaction.
    SolvedVariable ofColumn(int column) const;

private:
    std::vector<SolvedVariable> bySerial_;  // by Y serial number
};

// The first unmeasured item of a Y serial number, in the order of the
// computed-variable look-up; Kind::None when none.
SolvedVariable FindUnmeasuredItem(int serial);

// The label and description a row shows for the item: a generated auxiliary
// variable shows those of the stream or concentration its token names.
QString ItemRowLabel(const SolvedVariable& item);
QString ItemRowDescription(const SolvedVariable& item);
// The item's unit in the task (a concentration: the task's concentration
// unit; an auxiliary variable: the unit in brackets at the end of its
// description, else "1").
QString ItemUnit(const SolvedVariable& item);

// The factors with which the run converted the task's values into internal
// units (internal = task value x factor): a material flow and a reaction
// extent with the period factor, a heat flow with it once, a stock amount
// without it.
class ConversionFactors {
public:
    ConversionFactors();
    double of(const SolvedVariable& item) const;

private:
    double heatFlow_ = 1, massFlow_ = 1, concentration_ = 1, wetness_ = 1, tempScale_ = 1, pressure_ = 1,
           length_ = 1;
};

// The solved system's variances by X serial from 0, and the influence
// coefficients over them, for one analysis.
class SolvedInfluence {
public:
    SolvedInfluence();
    // c(1..m) of observable column `column`, element 0 unused.
    void coefficients(int column, std::vector<double>& c) const;
    // F of measured column f (1..m).
    double variance(int column) const;
    // YVariance of observable column (1..ObservableCount); 0 out of range.
    double yVariance(int column) const;

private:
    std::vector<double> variance_;
    std::unique_ptr<engine::InfluenceCoefficients> influence_;
    mutable std::vector<double> work_;
};

// The label in the rows of the share and sensitivity tables: two blanks and
// the label left-aligned in 23 characters, cut when longer.
QString TableLabel(const QString& label);

}  // namespace voran
