#include "PXApp.h"

#include "engine/DescriptorLimit.h"

int main(int argc, char** argv)
{
    // Folders and files are opened relative to their parents: deep trees need descriptors.
    RaiseDescriptorLimit();
    // The program reads no command-line arguments: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    CPXApp app(qtArgc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
