#include "OS_Printf.h"
#include "VONK.h"

// The front end: sorts the command line, writes a project file from its
// script commands and starts the program that works on it. The exit status
// is that program's, 0 when none was started, and 255 when the front end
// itself failed.
int
main(int argc, char *argv[])
{
    VONK *program = VONK::create();
    if (!program)
    {
        OSprintf("Couldn't start VONK::start()\n");
        return 255;
    }
    bool ok = program->start(argc, argv) && program->run();
    program->stop();
    int status = ok ? program->getExitStatus() : 255;
    VONK::destroy();
    return status;
}
