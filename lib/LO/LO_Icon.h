#ifndef LO_Icon_h
#define LO_Icon_h

#include "LO_IconDescription.h"
#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"

class LO_IconNotify;
class RE_Icon;

// A feel drawn as the picture of its state, centred inside the bevel: the
// pictures of an icon description (not owned), chosen by the description's
// state rule from the enabled, selected and located bits. A disabled look
// draws its picture through the half-tone mask. The look listens to its
// description and reloads its pictures when told; the next redraw shows
// them. It must go before its description.
class LO_Icon : public LO_Look
{
public:
    LO_Icon(LO_IconDescription *description, LO_Attributes *attributes, unsigned kind);
    ~LO_Icon() override;

    // The largest picture plus the bevel borders.
    void getNaturalSize(int &width, int &height) override;
    // Nothing at all for a rectangle without area; else background, the
    // picture centred in the interior and the bevel. data is not used.
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;

    // An "lo_icon" notice of reason 0 reloads; never a reply.
    virtual MSG_Message *handleMessage(MSG_Message *msg);

    // The six pictures of the description in state order, with its
    // transparent colour; null where a state has none. Nothing without a
    // description.
    void reloadIcons();

    LO_IconDescription *getDescription() const { return myDescription; }
    RE_Icon *getIcon(int state) const;
    // The picture of the current state; null when the chain has none.
    RE_Icon *chooseIcon() const;
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

protected:
    // The size of the largest picture, 0 by 0 without one.
    void getIconSize(int &width, int &height) const;

private:
    // The description's icons were set: they are loaded again.
    void onIconsSet(const LO_IconNotify &note);

    static const MSG_Handlers<LO_Icon> theHandlers;

    MSG_OwnedInterface<LO_Icon> myInterface;
    LO_IconDescription *myDescription;
    RE_Icon *myIcons[LO_IconDescription::NUM_STATES];
};

#endif
