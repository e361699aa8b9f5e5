#ifndef IV_ChannelSelect_h
#define IV_ChannelSelect_h

#include "IV_StateSelect.h"

class IV_ChannelMenu;

// The channel selector of one viewer buffer ("Chan"): the menu follows the channel count of the
// buffer's image at the current time.
class IV_ChannelSelect : public IV_StateSelect
{
public:
    IV_ChannelSelect(IV_State *state, int buffer, UI_Value *widthGroup = nullptr);
    ~IV_ChannelSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Shows the state's value.
    virtual void update();

protected:
    void itemChosen(int item) override;
    void stateNotified() override;

private:
    // The buffer's source or converter, the current buffer or the
    // generator changed (the channel count may have); the viewed channel.
    void onBufferSource(const IV_Notify &notice);
    void onViewChannel(const IV_Notify &notice);
    static const MSG_Handlers<IV_ChannelSelect> theHandlers;

    IV_ChannelMenu &menu() const;
    int myBuffer;
};

#endif
