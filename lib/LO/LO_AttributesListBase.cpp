/*
 * Keeps a fixed number of attribute sets and refreshes them on theme changes. The constructor
 * registers the list's address with the theme cache and the destructor takes it off again. In
 * between, a group change notice goes through handleMessage to onGroupChange, which calls the
 * derived class's loadAttributes.
 */
#include "LO_AttributesListBase.h"

#include "LO_AttrCache.h"
#include "PREF_Notify.h"

const MSG_Handlers<LO_AttributesListBase> LO_AttributesListBase::theHandlers = {
    MSG_Handlers<LO_AttributesListBase>::on<&LO_AttributesListBase::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
};

LO_AttributesListBase::LO_AttributesListBase(int numSets)
    : myInterface(this), mySets(numSets > 0 ? numSets : 0)
{
    // Only the markers are set here: a virtual call to loadAttributes would not reach the derived
    // class during this constructor, so the derived constructor has to do the loading.
    resetAttributes();
    if (LO_AttrCache *cache = LO_AttrCache::get())
        cache->addListener(getAddress());
}

LO_AttributesListBase::~LO_AttributesListBase()
{
    if (LO_AttrCache *cache = LO_AttrCache::get())
        cache->removeListener(getAddress());
}

LO_Attributes *
LO_AttributesListBase::getAttributes(int n)
{
    return n >= 0 && n < int(mySets.size()) ? &mySets[n] : nullptr;
}

void
LO_AttributesListBase::setAttributes(int n, const UT_Color &foreground,
                                     const UT_Color &background, const UT_Color &bevelColor,
                                     int bevelType, RE_Font *font)
{
    LO_Attributes *set = getAttributes(n);
    if (!set)
        return;
    // Either setter may replace the other colour when the two are too close. With the background
    // set second, it stays as asked and the foreground gives way.
    set->setForeground(foreground);
    set->setBackground(background);
    set->setBevelColor(bevelColor);
    set->setBevelType(bevelType);
    set->setFont(font);
}

void
LO_AttributesListBase::resetAttributes()
{
    LO_Attributes marker;
    marker.setForeground(UT_Color(UT_Color::RGB, 1, 1, 0));
    marker.setBackground(UT_Color(UT_Color::RGB, 1, 0, 1));
    marker.setBevelColor(UT_Color(UT_Color::RGB, 0.7f, 0.7f, 0.7f));
    marker.setBevelType(1);
    marker.setFontByName("-*-helvetica-bold-r-normal-*-12-*-*-*-*-*-*-*");
    for (LO_Attributes &set : mySets)
        set = marker;
}

MSG_Message *
LO_AttributesListBase::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, []() -> MSG_Message * { return nullptr; });
}

void
LO_AttributesListBase::onGroupChange(const PREF_Notify &)
{
    loadAttributes();
}
