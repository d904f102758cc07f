#include "solver/equations/kept_terms.h"

namespace voran {

namespace {

struct RunKeeping {
    bool keeping = false;
    unsigned run = 0;
};

RunKeeping& runKeeping()
{
    static RunKeeping keeping;
    return keeping;
}

}  // namespace

TermsKeptInRun::TermsKeptInRun() : outer_(runKeeping().keeping)
{
    runKeeping().keeping = true;
    ++runKeeping().run;
}

TermsKeptInRun::~TermsKeptInRun()
{
    runKeeping().keeping = outer_;
    ++runKeeping().run;
}

bool KeepingTermsInRun()
{
    return runKeeping().keeping;
}

unsigned TermsRunNumber()
{
    return runKeeping().run;
}

}  // namespace voran
