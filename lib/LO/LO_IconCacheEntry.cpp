/*
 * Keeps one description's icons loaded together with a colour key. Construction loads them and
 * then subscribes; a later notice runs through handleMessage to onIconsSet, which overwrites the
 * pointers in place. The destructor unsubscribes, so the description has to outlive the entry.
 */
#include "LO_IconCacheEntry.h"

#include "LO_IconNotify.h"

const MSG_Handlers<LO_IconCacheEntry> LO_IconCacheEntry::theHandlers = {
    MSG_Handlers<LO_IconCacheEntry>::on<&LO_IconCacheEntry::onIconsSet>(
        LO_IconNotify::getTable(), LO_IconNotify::ICONS_SET),
};

// The key is only stored; loading uses the description's own transparent colour.
LO_IconCacheEntry::LO_IconCacheEntry(LO_IconDescription *description, const UT_Color &key)
    : myInterface(this), myDescription(description), myKey(key), myIcons{}
{
    reloadIcons();
    if (myDescription)
        myDescription->addListener(getAddress());
}

LO_IconCacheEntry::~LO_IconCacheEntry()
{
    if (myDescription)
        myDescription->removeListener(getAddress());
    myDescription = nullptr;
}

void
LO_IconCacheEntry::reloadIcons()
{
    if (myDescription)
        myDescription->loadIcons(myIcons);
}

RE_Icon *
LO_IconCacheEntry::getIcon(int state) const
{
    // The range test comes before the array access, so a state outside the list gives null.
    return state >= 0 && state < LO_IconDescription::NUM_STATES ? myIcons[state] : nullptr;
}

RE_Icon *
LO_IconCacheEntry::chooseIcon(bool enabled, bool selected, bool located) const
{
    return LO_IconDescription::chooseIcon(myIcons, enabled, selected, located);
}

MSG_Message *
LO_IconCacheEntry::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
LO_IconCacheEntry::onIconsSet(const LO_IconNotify &)
{
    reloadIcons();
}
