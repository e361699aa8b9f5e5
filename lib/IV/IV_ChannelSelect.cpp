/*
 * Keeps the shown item in step with the state: buffer notices, view channel notices and the base's
 * state notice all end in update(), which reads the channel count and view channel afresh. A
 * choice goes the other way, through itemChosen() into the state. The menu's stored channel count
 * links the two, since it decides which channel an item stands for.
 */
#include "IV_ChannelSelect.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_ChannelMenu.h"
#include "IV_Notify.h"
#include "IV_State.h"

using IV_ChannelSelectHandlers = MSG_Handlers<IV_ChannelSelect>;

const IV_ChannelSelectHandlers IV_ChannelSelect::theHandlers = {
    // The buffer's image as it arrives too: its description, and with it
    // the channels, is known only once it is made.
    IV_ChannelSelectHandlers::on<&IV_ChannelSelect::onBufferSource>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED, IV_Notify::CONVERTED_IMAGE),
    IV_ChannelSelectHandlers::on<&IV_ChannelSelect::onViewChannel>(IV_Notify::getTable(),
                                                                   IV_Notify::VIEW_CHANNEL),
};

IV_ChannelSelect::IV_ChannelSelect(IV_State *state, int buffer, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_ChannelMenu(), "Chan", "Channel View", widthGroup),
      myBuffer(buffer)
{
    // During construction this runs this class's own update(), even where a derived class
    // overrides it.
    update();
}

IV_ChannelSelect::~IV_ChannelSelect() = default;

MSG_Message *
IV_ChannelSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

IV_ChannelMenu &
IV_ChannelSelect::menu() const
{
    // The cast holds because the constructor hands the base an IV_ChannelMenu.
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
    // Item 0 reads "<No Image>" without channels and "RGB" with them: a
    // new count is drawn even when the item stays.
    const bool relabel = count != menu().getNumChannels();
    menu().setNumChannels(count);
    // View channel 3 shows as item 5 with four channels but as item 0 with three; the state keeps
    // its value either way.
    const int item = IV_ChannelMenu::itemForChannel(state->getViewChannel(myBuffer), count);
    if (relabel && item == menu().getInt())
        redraw();
    showItem(item);
}

void
IV_ChannelSelect::onBufferSource(const IV_Notify &)
{
    update();
}

void
IV_ChannelSelect::onViewChannel(const IV_Notify &)
{
    update();
}

void
IV_ChannelSelect::stateNotified()
{
    update();
}

void
IV_ChannelSelect::itemChosen(int item)
{
    // The count is the one the last update() stored, so the item is read against the same menu
    // that was shown.
    getState()->setViewChannel(IV_ChannelMenu::channelForItem(item, menu().getNumChannels()),
                               myBuffer);
}
