#include "CIV_AutoUpdateSelect.h"

#include "CIV_AutoUpdateMenu.h"
#include "CIV_Notify.h"
#include "CIV_State.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"

const MSG_Handlers<CIV_AutoUpdateSelect> CIV_AutoUpdateSelect::theHandlers = {
    MSG_Handlers<CIV_AutoUpdateSelect>::on<&CIV_AutoUpdateSelect::onAutoUpdateModeChanged>(
        CIV_Notify::getTable(), CIV_Notify::AUTO_UPDATE_MODE_CHANGED),
    MSG_Handlers<CIV_AutoUpdateSelect>::on<&CIV_AutoUpdateSelect::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
};

CIV_AutoUpdateSelect::CIV_AutoUpdateSelect(int buffer, IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new CIV_AutoUpdateMenu, "Source", "Update Status", widthGroup),
      myBuffer(buffer)
{
    setIconSelected(true);
    update();
}

CIV_AutoUpdateSelect::~CIV_AutoUpdateSelect() = default;

MSG_Message *
CIV_AutoUpdateSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

void
CIV_AutoUpdateSelect::update()
{
    auto *state = dynamic_cast<CIV_State *>(getState());
    if (state && dynamic_cast<CIV_AutoUpdateMenu *>(getMenu()))
        showItem(state->getAutoUpdateMode(myBuffer));
}

void
CIV_AutoUpdateSelect::onAutoUpdateModeChanged(const CIV_Notify &)
{
    update();
}

void
CIV_AutoUpdateSelect::onCurrentBuffer(const IV_Notify &)
{
    update();
}

void
CIV_AutoUpdateSelect::itemChosen(int item)
{
    auto *state = dynamic_cast<CIV_State *>(getState());
    auto *menu = dynamic_cast<CIV_AutoUpdateMenu *>(getMenu());
    int mode = 0;
    if (!state || !menu || !menu->getMode(mode))
        return;
    (void)item;
    state->setAutoUpdateMode(mode, myBuffer);
    if (IS_ImgGenerator *generator = state->getImageGenerator(myBuffer))
        generator->update();
}
