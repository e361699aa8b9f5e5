#ifndef CAP_RenderingDialog_h
#define CAP_RenderingDialog_h

// The render progress dialog's module. The dialog itself is not built yet;
// its start and stop are the steps the shell manager's start and stop call,
// and do nothing until the dialog replaces them.
class CAP_RenderingDialog
{
public:
    // Nothing to start yet: always true.
    static bool start();
    static void stop();
};

#endif
