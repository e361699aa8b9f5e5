#ifndef VONK_Batch_h
#define VONK_Batch_h

#include "MCP.h"

class UT_ErrorList;
class UT_Value;

// The base of the batch programs (the renderer and the retimer): their
// start chain, which starts the image engine and the node layers but no
// display, their post-start step, their stop in reverse order, the option
// handling both share and the frame-number parse.
//
// The entry makes the program object, then: start, postStart, the
// program's run step, the main loop (when everything succeeded), the
// deletion of the program's job object, stop.
class VONK_Batch : public MCP
{
public:
    // One processor unless --processors asks for more.
    VONK_Batch();
    ~VONK_Batch() override;

    // The batch start chain; false, with a line naming the failing call,
    // when the options or a manager's start failed.
    bool start(int argc, char *argv[]);
    // Reports what the (empty) hot-key and node-group step collected.
    bool postStart();
    // Stops what the start started, in reverse order.
    void stop();

    // The processor and tag options (an unreadable number ends the start
    // with the usage); everything else goes to MCP.
    bool handleOption(int code) override;

protected:
    // The project manager, whose projects have a top network of that node
    // type; the renderer reaches it through its own project access.
    virtual bool startProjects(const char *networkType);
    virtual void stopProjects();

    // The option's argument as a frame number; otherwise the text printed
    // with the argument in format and the usage requested, false.
    bool parseFrame(UT_Value &value, const char *format);

};

#endif
