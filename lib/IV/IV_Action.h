#ifndef IV_Action_h
#define IV_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

// The request to open, close or toggle a named overlay of a viewer
// ("iv_action"). Text form: the keyword, then the overlay name in braces
// when there is one: "iv_action overlay_toggle {Grid}". Reading, the name
// is the one word after the keyword; overlay_close may come without it.
class IV_Action : public MSG_Family<IV_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        OVERLAY_OPEN = 0,
        OVERLAY_CLOSE = 1,
        OVERLAY_TOGGLE = 2,
        UNKNOWN = 3 // a type never set; it cannot be written
    };

    explicit IV_Action(int type);
    IV_Action(const MSG_Address &sender, int type);
    ~IV_Action() override;

    bool isRequest() const override;
    void saveToString(UT_CharString &out) const override;
    // The keyword and the name; overlay_open and overlay_toggle without a
    // name report the missing argument and fail.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // "" for a type without a keyword.
    const char *getTypeKeyword() const;
    const char *getOverlayName() const { return myOverlayName.buffer() ? myOverlayName.buffer() : ""; }
    void setOverlayName(const char *name) { myOverlayName = name ? name : ""; }

private:
    UT_CharString myOverlayName;
};

#endif
