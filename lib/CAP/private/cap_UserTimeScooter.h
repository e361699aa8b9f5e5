#ifndef cap_UserTimeScooter_h
#define cap_UserTimeScooter_h

#include "SI_UserTimeScooter.h"
#include "UI_Value.h"

class SI_IconButton;

// The time scooter row with the four player buttons around it: first
// frame and step back before the current-frame field, step forward and
// last frame after the range. The buttons share one value; the button
// that changed it is the event's source.
class cap_UserTimeScooter : public SI_UserTimeScooter
{
public:
    enum Button
    {
        FIRST_FRAME = 0,
        STEP_BACK = 1,
        STEP_FORWARD = 2,
        LAST_FRAME = 3
    };

    cap_UserTimeScooter();
    ~cap_UserTimeScooter() override;

    void buildRow() override;

    UI_Value &getPlayerValue() { return myPlayer; }
    // Which button the feel is; -1 for none.
    int buttonOf(const UI_Object *feel) const;
    SI_IconButton *getButton(int which) const;

private:
    UI_Value myPlayer;
    SI_IconButton *myButtons[4] = {nullptr, nullptr, nullptr, nullptr};
};

#endif
