#ifndef CIV_ViewerOutputSelect_h
#define CIV_ViewerOutputSelect_h

#include "IV_StateSelect.h"

class CIV_State;
class IV_Notify;

// The source menu of one buffer: which input, output or extra viewer
// output of the buffer's node the buffer shows. A user choice is stored
// as chosen by the user, so the node's own viewer-output requests leave it
// alone, and the buffer updates.
class CIV_ViewerOutputSelect : public IV_StateSelect
{
public:
    CIV_ViewerOutputSelect(int buffer, IV_State *state, UI_Value *widthGroup = nullptr);
    ~CIV_ViewerOutputSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the buffer's source.
    void update();
    int getBuffer() const { return myBuffer; }

protected:
    void stateNotified() override;
    void itemChosen(int item) override;

private:
    // What the buffer shows changed: its menu is shown again; a new source
    // redraws the button too.
    void onBufferSource(const IV_Notify &notice);
    void onNewSource(const IV_Notify &notice);
    static const MSG_Handlers<CIV_ViewerOutputSelect> theHandlers;

    CIV_State *getCivState() const;
    int myBuffer;
};

#endif
