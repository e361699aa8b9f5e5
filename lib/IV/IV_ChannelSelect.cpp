#include "IV_ChannelSelect.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_ChannelMenu.h"
#include "IV_Notify.h"
#include "IV_State.h"

IV_ChannelSelect::IV_ChannelSelect(IV_State *state, int buffer, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_ChannelMenu(), "Chan", "Channel View", widthGroup),
      myBuffer(buffer)
{
    update();
}

IV_ChannelSelect::~IV_ChannelSelect() = default;

IV_ChannelMenu &
IV_ChannelSelect::menu() const
{
    return static_cast<IV_ChannelMenu &>(*getMenu());
}

void
IV_ChannelSelect::update()
{
    IV_State *state = getState();
    if (!state)
        return;
    int count = 0;
    if (IS_ImgGenerator *generator = state->getImageGenerator(myBuffer))
    {
        IM_ImgDesc desc;
        if (generator->getImageDesc(desc, state->getCurrentTime()))
            count = desc.getChannels();
    }
    menu().setNumChannels(count);
    showItem(IV_ChannelMenu::itemForChannel(state->getViewChannel(myBuffer), count));
}

void
IV_ChannelSelect::stateChanged(int type, int)
{
    switch (type)
    {
    case IV_Notify::SOURCE_CHANGED:
    case IV_Notify::CONVERTER_CHANGED:
    case IV_Notify::NEW_SOURCE:
    case IV_Notify::NEW_CONVERTER:
    case IV_Notify::CURRENT_BUFFER:
    case IV_Notify::IMAGE_GENERATOR:
    case IV_Notify::VIEW_CHANNEL:
        update();
        break;
    default:
        break;
    }
}

void
IV_ChannelSelect::stateNotified()
{
    update();
}

void
IV_ChannelSelect::itemChosen(int item)
{
    getState()->setViewChannel(IV_ChannelMenu::channelForItem(item, menu().getNumChannels()),
                               myBuffer);
}
