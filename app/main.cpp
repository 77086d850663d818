#include "PXApp.h"

int main(int argc, char** argv)
{
    // The program reads no command-line arguments: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    CPXApp app(qtArgc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
