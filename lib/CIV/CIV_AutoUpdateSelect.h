#ifndef CIV_AutoUpdateSelect_h
#define CIV_AutoUpdateSelect_h

#include "IV_StateSelect.h"

class CIV_Notify;
class CIV_State;
class IV_Notify;

// The update-mode menu of one buffer: manual, automatic or continuous.
class CIV_AutoUpdateSelect : public IV_StateSelect
{
public:
    CIV_AutoUpdateSelect(int buffer, IV_State *state, UI_Value *widthGroup = nullptr);
    ~CIV_AutoUpdateSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Shows the buffer's mode.
    void update();
    int getBuffer() const { return myBuffer; }

protected:
    void itemChosen(int item) override;

private:
    void onAutoUpdateModeChanged(const CIV_Notify &note);
    void onCurrentBuffer(const IV_Notify &note);
    static const MSG_Handlers<CIV_AutoUpdateSelect> theHandlers;
    int myBuffer;
};

#endif
