#ifndef WS_DragLook_h
#define WS_DragLook_h

#include "LO_Look.h"

// The base of the worksheet's handle looks (input stubs and export
// markers): a look whose colours follow the pressed state too, so a handle
// being dragged shows it.
class WS_DragLook : public LO_Look
{
public:
    WS_DragLook(LO_Attributes *attributes, unsigned kind);
    ~WS_DragLook() override;
};

#endif
