#ifndef COP_Action_h
#define COP_Action_h

#include "COP_Message.h"

// "cop_action": a request to a group node to restructure its children.
// The one sub-type is "explodesubnet" (COP_ActionNode).
class COP_Action : public COP_Message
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

    static const MSG_SubTypeTable &getTable();
    // The creator registered for "cop_action".
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();
};

#endif
