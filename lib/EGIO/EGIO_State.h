#ifndef EGIO_State_h
#define EGIO_State_h

#include "COPUI_GroupState.h"

// The view state of the group input/output editor: the group it edits.
// It saves nothing.
class EGIO_State : public COPUI_GroupState
{
public:
    EGIO_State();
    ~EGIO_State() override;
};

#endif
