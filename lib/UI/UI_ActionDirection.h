#ifndef UI_ActionDirection_h
#define UI_ActionDirection_h

#include "UI_Action.h"

// nudge and pan: ask the receiver to move the selection or the view one
// step in a direction, the small step or the large one. Text:
// pan left true. Direction words are compared exactly.
class UI_ActionDirection : public UI_Action
{
public:
    // Up, small step.
    explicit UI_ActionDirection(int type);
    UI_ActionDirection(const MSG_Address &sender, int type, int direction, bool large);
    ~UI_ActionDirection() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    void setDirection(int direction) { myDirection = direction; }
    int getDirection() const { return myDirection; }
    void setLarge(bool large) { myLarge = large; }
    bool getLarge() const { return myLarge; }

    // "up", "down", "left", "right"; "" for another number.
    static const char *getDirectionName(int direction);
    // False (direction untouched) for a word that is not one of the four.
    static bool findDirection(const char *word, int &direction);

private:
    int myDirection = UP;
    bool myLarge = false;
};

#endif
