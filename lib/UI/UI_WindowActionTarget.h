#ifndef UI_WindowActionTarget_h
#define UI_WindowActionTarget_h

#include "UI_WindowAction.h"

// A window request about one window, named by its address (0: none; the
// receiver decides what that means, see UI_WindowAction). Text: the
// keyword, then {address} when there is a target; reading, a second word
// that is no address (a registered name path or a decimal number) makes no
// action, without a report.
class UI_WindowActionTarget : public UI_WindowAction
{
public:
    explicit UI_WindowActionTarget(int type);
    UI_WindowActionTarget(const MSG_Address &sender, int type);
    UI_WindowActionTarget(const MSG_Address &sender, int type, const MSG_Address &target);
    UI_WindowActionTarget(const UI_WindowActionTarget &other);
    ~UI_WindowActionTarget() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    UI_WindowAction *clone() const override;

    void setTarget(const MSG_Address &target) { myTarget = target; }
    const MSG_Address &getTarget() const { return myTarget; }

private:
    MSG_Address myTarget;
};

#endif
