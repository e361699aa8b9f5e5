#include "cap_UserTimeScooter.h"

#include "SI_IconButton.h"

namespace
{
const char *const theIcons[] = {"VCR/Beginning", "VCR/Step Reverse", "VCR/Step Forward",
                                "VCR/End"};
constexpr int theButtonLook = 37;
} // namespace

cap_UserTimeScooter::cap_UserTimeScooter() : myPlayer(0)
{
    myPlayer.setInt(0);
}

cap_UserTimeScooter::~cap_UserTimeScooter() = default;

void
cap_UserTimeScooter::buildRow()
{
    SI_UserTimeScooter::buildRow();
    for (int i = 0; i < 4; ++i)
    {
        myButtons[i] = new SI_IconButton(theIcons[i], nullptr, 0, theButtonLook, 0, 0, 0, 0);
        myButtons[i]->setValue(&myPlayer);
    }
    auto *row = getNumChildren() > 0 ? dynamic_cast<UI_Container *>(getChild(0)) : nullptr;
    if (!row)
        row = this;
    row->insertChild(0, myButtons[FIRST_FRAME]);
    row->insertChild(1, myButtons[STEP_BACK]);
    row->addChild(myButtons[STEP_FORWARD]);
    row->addChild(myButtons[LAST_FRAME]);
}

int
cap_UserTimeScooter::buttonOf(const UI_Object *feel) const
{
    for (int i = 0; i < 4; ++i)
        if (feel && feel == myButtons[i])
            return i;
    return -1;
}

SI_IconButton *
cap_UserTimeScooter::getButton(int which) const
{
    return which >= 0 && which < 4 ? myButtons[which] : nullptr;
}
