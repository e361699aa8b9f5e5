#ifndef CIV_Notify_h
#define CIV_Notify_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "civ_notify": what a compositing viewer's state tells its strips, tools
// and overlays of its own changes (follow selection, a buffer's update
// mode or auto key, a viewer output, node overlays). The value is the
// buffer concerned, -1 for the whole viewer; the text form is the kind's
// name alone.
class CIV_Notify : public MSG_Message
{
public:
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

    const char *getTypeName() const override;
    // The kind's name.
    void saveToString(UT_CharString &out) const override;
    // Nothing further to read.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int type);
    int getValue() const { return myValue; }
    void setValue(int value) { myValue = value; }
    // The kind's name; "" when unknown.
    const char *getKindName() const;

    static const MSG_SubTypeTable &getTable();
    // The creator of "civ_notify" from the words after the type word.
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();

private:
    int myValue = -1;
};

#endif
