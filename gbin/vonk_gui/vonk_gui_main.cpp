#include "CAP_Manager.h"
#include "OS_Printf.h"
#include "VONK_GUI.h"

// The interactive application. Exit status: 255 when the start failed
// (a line beginning "Couldn't start " names the step) or only the usage
// was printed; else the main loop's code, 0 when the last main window
// closed or a hang-up, interrupt, terminate or quit signal ended it; 1
// when a signal ended it and its unsaved changes could not be autosaved.
int
main(int argc, char *argv[])
{
    if (!VONK_GUI::create())
    {
        OSprintf("Couldn't start VONK_GUI::create()\n");
        return 255;
    }
    VONK_GUI *program = VONK_GUI::get();
    int result = -1;
    if (program->start(argc, argv))
    {
        bool shell = CAP_Manager::start();
        if (!shell)
            OSprintf("Couldn't start CAP_Manager::start()\n");
        if (shell && program->postStart() && program->openWindows())
            result = program->isStarted() ? program->MCP::run() : 0;
        if (shell && CAP_Manager::get() && CAP_Manager::get()->lostChanges())
            result = 1;
        CAP_Manager::stop();
    }
    program->stop();
    MCP::deleteProgram();
    return result & 0xff;
}
