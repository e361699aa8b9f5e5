#include "OS_Printf.h"
#include "OS_Signal.h"
#include "VONK_BatchSignals.h"
#include "VONK_Render.h"
#include "VONK_RenderStatus.h"

// The batch renderer. Exit status: 255 when the start, the options or the
// run step failed; else 1 when a job or a frame failed, 0 when every job
// completed; 128 + the signal when a hang-up, interrupt or terminate
// signal stopped it.
int
main(int argc, char *argv[])
{
    if (!VONK_Render::create())
    {
        OSprintf("Couldn't start VONK_Render::create()\n");
        return 255;
    }
    VONK_Render *program = VONK_Render::get();
    int result = -1;
    if (program->start(argc, argv) && program->postStart())
    {
        if (program->run())
        {
            result = program->isStarted() ? program->MCP::run() : 0;
            if (result == 0 && program->getStatus() && program->getStatus()->hasFailed())
                result = 1;
        }
        else
            // A signal that stopped the load is taken now: the status says
            // which one.
            OS_Signal::dispatchPending();
        VONK_Render::deleteStatus();
    }
    program->stop();
    MCP::deleteProgram();
    return VONK_BatchSignals::exitStatus(result) & 0xff;
}
