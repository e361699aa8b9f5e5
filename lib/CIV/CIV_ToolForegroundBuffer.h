#ifndef CIV_ToolForegroundBuffer_h
#define CIV_ToolForegroundBuffer_h

#include "CIV_ToolBuffer.h"

class CIV_AutoUpdateSelect;

// The "Front Buffer" tool: the front buffer's update mode and its display
// conversion.
class CIV_ToolForegroundBuffer : public CIV_ToolBuffer
{
public:
    CIV_ToolForegroundBuffer(IV_ToolCreator *creator, IV_State *state);
    ~CIV_ToolForegroundBuffer() override;

    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);
    CIV_AutoUpdateSelect *getUpdateMode() const { return myUpdateMode; }

    virtual void buildContents();

private:
    CIV_AutoUpdateSelect *myUpdateMode = nullptr;
};

#endif
