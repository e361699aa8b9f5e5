#ifndef UI_WindowActionMove_h
#define UI_WindowActionMove_h

#include "UI_WindowActionPlacement.h"

// window_move: move and resize the target window (the window manager) or
// dock it (a docking area) by the placement. Text: window_move {address}
// and the placement options; a target word that is no address makes no
// action, without a report.
class UI_WindowActionMove : public UI_WindowActionPlacement
{
public:
    explicit UI_WindowActionMove(int type);
    UI_WindowActionMove(const MSG_Address &sender, int type);
    UI_WindowActionMove(const MSG_Address &sender, int type, const MSG_Address &target);
    UI_WindowActionMove(const UI_WindowActionMove &other);
    ~UI_WindowActionMove() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    UI_WindowAction *clone() const override;

    void setTarget(const MSG_Address &target) { myTarget = target; }
    const MSG_Address &getTarget() const { return myTarget; }

private:
    MSG_Address myTarget;
};

#endif
