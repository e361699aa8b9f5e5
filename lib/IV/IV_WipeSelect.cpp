#include "IV_WipeSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_WipeMenu.h"
#include "SI_Looks.h"

#include <cstring>

const MSG_Handlers<IV_WipeSelect> IV_WipeSelect::theHandlers = {
    MSG_Handlers<IV_WipeSelect>::on<&IV_WipeSelect::onViewerNotify>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED, IV_Notify::CACHE_CHANGED),
};

IV_WipeSelect::IV_WipeSelect(IV_State *state)
    : SI_MenuButton(new IV_WipeMenu(), 12, false), myState(state)
{
    if (myState)
        myState->addListener(getAddress());
    update();
}

IV_WipeSelect::~IV_WipeSelect()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
IV_WipeSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_MenuButton::handleMessage(msg); });
}

void
IV_WipeSelect::onViewerNotify(const IV_Notify &notice)
{
    if (notice.getType() == IV_Notify::WIPE_TYPE)
        update();
}

void
IV_WipeSelect::update()
{
    const char *set = IV_WipeMenu::getIconSet(myState ? myState->getWipeType() : -1);
    if (myIconSet && std::strcmp(myIconSet, set) == 0)
        return;
    myIconSet = set;
    SI_Looks *looks = SI_Looks::get();
    if (LO_Look *look = looks ? looks->createIconLook(10, set) : nullptr)
        setLook(look);
    if (isOpen())
        refresh(2);
}
