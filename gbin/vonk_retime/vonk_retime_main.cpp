#include "OS_Printf.h"
#include "OS_Signal.h"
#include "VONK_BatchSignals.h"
#include "VONK_Retime.h"

// The batch retimer. Exit status: 255 when the start, the options or the
// run step failed; else 1 when the retime failed after it started, 0 when
// every step completed; 128 + the signal when a hang-up, interrupt or
// terminate signal stopped it.
int
main(int argc, char *argv[])
{
    if (!VONK_Retime::create())
    {
        OSprintf("Couldn't start VONK_Retime::create()\n");
        return 255;
    }
    VONK_Retime *program = VONK_Retime::get();
    int result = -1;
    if (program->start(argc, argv) && program->postStart())
    {
        if (program->run())
        {
            result = program->isStarted() ? program->MCP::run() : 0;
            if (result == 0 && program->hasFailed())
                result = 1;
        }
        else
            // A signal that stopped the read of the settings is taken now:
            // the stop is said and gives the status.
            OS_Signal::dispatchPending();
        VONK_Retime::deleteManager();
    }
    program->stop();
    MCP::deleteProgram();
    return VONK_BatchSignals::exitStatus(result) & 0xff;
}
