#ifndef LO_AttributesListBase_h
#define LO_AttributesListBase_h

#include "LO_Attributes.h"
#include "MSG_Handlers.h"
#include "MSG_OwnedInterface.h"

#include <vector>

class MSG_Message;
class PREF_Notify;

// A fixed number of numbered attribute sets filled from the theme. The list
// listens to the theme cache and, on its "groupchange", refills the sets in
// place, so looks that point into them show the new theme at their next
// redraw. Sets never move while the list lives.
class LO_AttributesListBase
{
public:
    explicit LO_AttributesListBase(int numSets);
    virtual ~LO_AttributesListBase();

    LO_AttributesListBase(const LO_AttributesListBase &) = delete;
    LO_AttributesListBase &operator=(const LO_AttributesListBase &) = delete;

    // Fills the sets from the theme.
    virtual void loadAttributes() = 0;

    int getNumAttributes() const { return int(mySets.size()); }
    // Set n; null when there is no such set.
    LO_Attributes *getAttributes(int n);
    // Foreground first, then background, each with the contrast rule; then
    // the rest. Nothing for a set that does not exist.
    void setAttributes(int n, const UT_Color &foreground, const UT_Color &background,
                       const UT_Color &bevelColor, int bevelType, RE_Font *font);
    // Every set becomes the marker set of sets nobody fills: yellow on
    // magenta through the contrast rule, a grey bevel colour, bevel type 1
    // and the bold helvetica.
    void resetAttributes();

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }

    // The list's interface delivers here; never a reply.
    MSG_Message *handleMessage(MSG_Message *msg);

private:
    // A preference group changed: the sets are read again.
    void onGroupChange(const PREF_Notify &note);

    static const MSG_Handlers<LO_AttributesListBase> theHandlers;

    MSG_OwnedInterface<LO_AttributesListBase> myInterface;
    std::vector<LO_Attributes> mySets;
};

#endif
