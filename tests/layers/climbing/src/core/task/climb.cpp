#include "solver/run.h"

int Climb()
{
    return RunEngine();
}
