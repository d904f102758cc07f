#include "startup/startup.h"
#include "ui/main/window/program_start.h"

int main(int argc, char* argv[])
{
    voran::InstallMainWindow();
    return voran::Main(argc, argv);
}
