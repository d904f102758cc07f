#include "startup/startup.h"

int main(int argc, char* argv[])
{
    return voran::Main(argc, argv);
}
