#ifndef IV_PlaybackLoopingSelect_h
#define IV_PlaybackLoopingSelect_h

#include "MSG_Handlers.h"
#include "UI_MenuButton.h"

class IV_Notify;
class IV_State;
class UI_Value;

// The flipbook's looping selector: an icon button showing how playback
// ends at the ends of the range ("LoopStop" once, "Loop" loop,
// "LoopBounce" bounce) over a menu of the three "Set Play Mode ..."
// commands. Picking an item runs its command; the state's notice brings
// the button's icon and chosen item back in step.
class IV_PlaybackLoopingSelect : public UI_MenuButton
{
public:
    explicit IV_PlaybackLoopingSelect(IV_State *state);
    ~IV_PlaybackLoopingSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A value given to the button brings it up to date as well.
    void valueChanged(int reason) override;

    // The menu item and icon of the state's play behaviour (once 0, loop
    // 1, bounce 2; anything else 0); the chosen item and the look change
    // only when they differ.
    void update();
    int getItem() const;
    const char *getIconSet() const { return myIconSet; }

    // The icon set and command of a menu item, null past the three.
    static const char *getItemIconSet(int item);
    static const char *getItemCommand(int item);

private:
    void onPlayBehaviorChanged(const IV_Notify &notice);
    static const MSG_Handlers<IV_PlaybackLoopingSelect> theHandlers;

    IV_State *myState;
    UI_Value *myChoice;
    const char *myIconSet = nullptr;
};

#endif
