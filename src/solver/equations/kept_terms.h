#pragma once
// Terms of the energy rows that a solver run's residual pass keeps for the
// assembly after it. A run assembles at the values of its last residual
// pass, so the terms of that pass (each an evaluation of enthalpies) serve
// the assembly as they are instead of being evaluated a second time; only
// their derivatives are new. Outside a run nothing is kept, and a run keeps
// nothing beyond its end: a run nested in another makes the outer run's
// assembly evaluate its terms anew.

#include <cstddef>
#include <vector>

namespace voran {

// Made and destroyed around a solver run: while one lives, residual passes
// keep their terms.
class TermsKeptInRun {
public:
    TermsKeptInRun();
    ~TermsKeptInRun();
    TermsKeptInRun(const TermsKeptInRun&) = delete;
    TermsKeptInRun& operator=(const TermsKeptInRun&) = delete;

private:
    bool outer_;
};

// True while a run keeps terms; the run's number, new at every start and
// end of a run.
bool KeepingTermsInRun();
unsigned TermsRunNumber();

// The terms of one family of rows, in the order its passes visit them.
template <class Term>
class KeptTerms {
public:
    // A pass over the rows begins: a residual pass in a run keeps its terms
    // afresh, an assembly reads those of the residual pass just before it.
    void begin(bool assembly)
    {
        next_ = 0;
        reading_ = assembly && valid_ && run_ == TermsRunNumber();
        valid_ = false;
        keeping_ = !assembly && KeepingTermsInRun();
        run_ = TermsRunNumber();
        if (keeping_)
            terms_.clear();
    }
    // In an assembly, the next kept term (in the order they were kept);
    // nullptr when there is none.
    const Term* take() { return reading_ && next_ < terms_.size() ? &terms_[next_++] : nullptr; }
    // In a residual pass, keeps a term.
    void keep(const Term& term)
    {
        if (keeping_)
            terms_.push_back(term);
    }
    // The pass is over: what a residual pass kept serves the next assembly
    // of the same run.
    void end()
    {
        valid_ = keeping_ && run_ == TermsRunNumber();
        keeping_ = reading_ = false;
    }

private:
    std::vector<Term> terms_;
    std::size_t next_ = 0;
    unsigned run_ = 0;
    bool keeping_ = false;
    bool reading_ = false;
    bool valid_ = false;
};

}  // namespace voran
