#ifndef COP_Query_h
#define COP_Query_h

#include "COP_Message.h"
#include "MSG_Family.h"

// "cop_query": a question to a group node about its children, answered
// with a reply. The one sub-type is "createsubnet" (COP_QuerySelection),
// which is only ever built in code: no text makes one.
class COP_Query : public MSG_Family<COP_Query, COP_Message>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        CREATE_SUBNET = 0,
        UNKNOWN = 1     // never given a sub-type
    };

    explicit COP_Query(int code);
    COP_Query(const MSG_Address &sender, int code);
    ~COP_Query() override;
};

#endif
