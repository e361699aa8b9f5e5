/*
 * Builds the tool for buffer 0 from its update-mode menu followed by the shared conversion panel.
 */
#include "CIV_ToolForegroundBuffer.h"

#include "CIV_AutoUpdateSelect.h"

CIV_ToolForegroundBuffer::CIV_ToolForegroundBuffer(IV_ToolCreator *creator, IV_State *state)
    : CIV_ToolBuffer(creator, state, 0, "conversion_expanded")
{
    buildContents();
}

CIV_ToolForegroundBuffer::~CIV_ToolForegroundBuffer() = default;

IV_Tool *
CIV_ToolForegroundBuffer::create(IV_ToolCreator *creator, IV_State *state)
{
    return new CIV_ToolForegroundBuffer(creator, state);
}

void
CIV_ToolForegroundBuffer::buildContents()
{
    // The menu pointer doubles as the built mark, so repeated calls do not add a second menu or
    // panel.
    if (myUpdateMode)
        return;
    myUpdateMode = new CIV_AutoUpdateSelect(0, getState());
    myUpdateMode->setHelpTag("viewer_auto_update");
    addChild(myUpdateMode);
    addConversionPanel();
}
