#ifndef LO_IconCacheEntry_h
#define LO_IconCacheEntry_h

#include "LO_IconDescription.h"
#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"
#include "UT_Color.h"

class LO_IconNotify;
class RE_Icon;

// The six icons of one description, loaded for the render style's icon
// cache. The entry listens to its description for its whole life and
// reloads when told; reloading draws nothing. The icons are the X layer's
// shared ones and are not owned.
class LO_IconCacheEntry
{
public:
    LO_IconCacheEntry(LO_IconDescription *description, const UT_Color &key);
    ~LO_IconCacheEntry();

    LO_IconCacheEntry(const LO_IconCacheEntry &) = delete;
    LO_IconCacheEntry &operator=(const LO_IconCacheEntry &) = delete;

    // Looks the six names up with the description's transparent colour; a
    // name without a picture gives null. Nothing without a description.
    void reloadIcons();

    LO_IconDescription *getDescription() const { return myDescription; }
    const UT_Color &getColorKey() const { return myKey; }
    RE_Icon *getIcon(int state) const;
    // The icon of the state by the description's state choice; null when
    // none is left.
    RE_Icon *chooseIcon(bool enabled, bool selected, bool located) const;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // An "lo_icon" notice of reason 0 reloads; never a reply.
    MSG_Message *handleMessage(MSG_Message *msg);

private:
    // The description's icons were set: they are loaded again.
    void onIconsSet(const LO_IconNotify &note);

    static const MSG_Handlers<LO_IconCacheEntry> theHandlers;

    MSG_OwnedInterface<LO_IconCacheEntry> myInterface;
    LO_IconDescription *myDescription;
    UT_Color myKey;
    RE_Icon *myIcons[LO_IconDescription::NUM_STATES];
};

#endif
