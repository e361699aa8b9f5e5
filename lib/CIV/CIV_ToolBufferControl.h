#ifndef CIV_ToolBufferControl_h
#define CIV_ToolBufferControl_h

#include "IV_Tool.h"

class IV_Notify;
class civ_NodeDropBuffer;
class civ_NodeDropControls;
class SI_Button;
class UI_Event;
class UI_Value;

// The "Buffer Assignments" tool: the MagniZoom toggle and the drop targets
// of the front, reference and control-overlay buffers.
class CIV_ToolBufferControl : public IV_Tool
{
public:
    CIV_ToolBufferControl(IV_ToolCreator *creator, IV_State *state);
    ~CIV_ToolBufferControl() override;

    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    virtual void buildContents();

    civ_NodeDropBuffer *getFrontDrop() const { return myFront; }
    civ_NodeDropBuffer *getReferenceDrop() const { return myReference; }
    civ_NodeDropControls *getControlsDrop() const { return myControls; }
    UI_Value *getMagniZoomValue() const { return myMagniZoom; }

private:
    void onMagniZoom(UI_Event *event);
    // A new source rebuilds the drop targets; the state's MagniZoom shows
    // on the toggle.
    void onNewSource(const IV_Notify &notice);
    void onMagniZoomOn(const IV_Notify &notice);
    static const MSG_Handlers<CIV_ToolBufferControl> theHandlers;

    civ_NodeDropBuffer *myFront = nullptr;
    civ_NodeDropBuffer *myReference = nullptr;
    civ_NodeDropControls *myControls = nullptr;
    SI_Button *myMagniButton = nullptr;
    UI_Value *myMagniZoom;
};

#endif
