#ifndef DOCK_TestSupport_h
#define DOCK_TestSupport_h

// What the docking tests share: the toolkit's message fixture with the
// command manager started and the two dock message types registered.

#include "DOCK_ChildId.h"
#include "UI_TestSupport.h"

class MSG_Message;

// The identifier a toggle or replace action carries; (-1, -1, -1) for
// any other message.
DOCK_ChildId DOCKtoggledChild(const MSG_Message &msg);

class DOCK_Fixture : public UI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
