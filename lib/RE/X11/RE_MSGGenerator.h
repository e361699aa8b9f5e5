#ifndef RE_MSGGenerator_h
#define RE_MSGGenerator_h

#include "MSG_Generator.h"

// Brings X input into the main loop: the loop waits on the X connection's
// descriptor, and on each turn the server turns every pending X event into
// messages. When the X library already holds events that it read off the
// connection (during a request that waited for a reply), the waitable is a
// timer that is due now, so the loop does not block while they wait.
class RE_MSGGenerator : public MSG_Generator
{
public:
    explicit RE_MSGGenerator(int descriptor);
    ~RE_MSGGenerator() override;

    OS_Waitable getWaitable() override;
    void processEvents() override;

private:
    OS_Waitable myWaitable;
};

#endif
