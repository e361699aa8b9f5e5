#ifndef IV_WipeSelect_h
#define IV_WipeSelect_h

#include "MSG_Handlers.h"
#include "SI_MenuButton.h"

class IV_Notify;
class IV_State;

// The wipe-type selector: shows the wipe icon of the state's wipe type
// ("Wipe/None" without a state) and opens the wipe menu, whose items run
// the wipe commands.
class IV_WipeSelect : public SI_MenuButton
{
public:
    explicit IV_WipeSelect(IV_State *state);
    ~IV_WipeSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Shows the icon of the state's type; the look changes only when the
    // type's icon differs.
    void update();
    const char *getIconSet() const { return myIconSet; }

    // The nine wipe icons every selector shows, made once (look kind 10)
    // and marked shared so that buttons never delete them. Making stops at
    // the first icon the icon catalogue cannot make and answers false; the
    // icons made so far stay until deleteWipeIcons.
    static bool createWipeIcons();
    static void deleteWipeIcons();
    // The shared icon of the set, or null before createWipeIcons.
    static LO_Look *getWipeIcon(const char *iconSet);

private:
    void onWipeTypeChanged(const IV_Notify &notice);
    static const MSG_Handlers<IV_WipeSelect> theHandlers;

    IV_State *myState;
    const char *myIconSet = nullptr;
};

#endif
