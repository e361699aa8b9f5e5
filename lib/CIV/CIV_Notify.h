#ifndef CIV_Notify_h
#define CIV_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "civ_notify": what a compositing viewer's state tells its strips, tools
// and overlays of its own changes (follow selection, a buffer's update
// mode or auto key, a viewer output, node overlays). The value is the
// buffer concerned, -1 for the whole viewer; the text form is the kind's
// name alone.
class CIV_Notify : public MSG_Family<CIV_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        FOLLOW_SELECTION_CHANGED = 0,
        AUTO_UPDATE_MODE_CHANGED = 1,
        AUTO_KEY_CHANGED = 2,
        OUTPUT_CHANGED = 3,
        NODE_OVERLAYS_CHANGED = 4,
        NO_TYPE = 5  // never given a kind
    };

    explicit CIV_Notify(int type);
    CIV_Notify(const MSG_Address &sender, int type);
    CIV_Notify(const CIV_Notify &other);
    ~CIV_Notify() override;

    // The kind's name.
    // Nothing further to read.

    int getType() const { return getSubType(); }
    void setType(int type);
    int getValue() const { return myValue; }
    void setValue(int value) { myValue = value; }
    // The kind's name; "" when unknown.
    const char *getKindName() const;

private:
    int myValue = -1;
};

#endif
