#ifndef RC_Dock_h
#define RC_Dock_h

// The render-control view's module. The view itself (its dock, creators and
// commands) is not built yet; its start and stop are the steps the
// application's start chain and stop sequence call, and do nothing until
// the view replaces them.
class RC_Dock
{
public:
    // Nothing to start yet: always true.
    static bool start();
    static void stop();
};

#endif
