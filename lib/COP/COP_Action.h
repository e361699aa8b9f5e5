#ifndef COP_Action_h
#define COP_Action_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "cop_action": a request to a group node to restructure its children.
// The one sub-type is "explodesubnet" (COP_ActionNode).
class COP_Action : public MSG_Message
{
public:
    enum
    {
        EXPLODE_SUBNET = 0,
        UNKNOWN = 1     // never given a sub-type
    };

    explicit COP_Action(int code);
    COP_Action(const MSG_Address &sender, int code);
    ~COP_Action() override;

    const char *getTypeName() const override;
    // The sub-type name; a code without one is reported and nothing is
    // written.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return myType; }
    void setType(int code) { myType = code; }
    // "" for a code without a name.
    const char *getSubTypeName() const;

    static const MSG_SubTypeTable &getTable();
    // The creator registered for "cop_action".
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();

protected:
    // Appends the sub-type name; false (reported, nothing written) for a
    // code that has none.
    bool appendSubType(UT_CharString &out) const;

private:
    int myType;
};

#endif
