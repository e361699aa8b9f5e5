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

    // Shows the state's value.
    virtual void update();

protected:
    void stateChanged(int type, int value) override;
    void itemChosen(int item) override;
    void stateNotified() override;

private:
    IV_ChannelMenu &menu() const;
    int myBuffer;
};

#endif
