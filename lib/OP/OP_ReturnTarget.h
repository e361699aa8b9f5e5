#ifndef OP_ReturnTarget_h
#define OP_ReturnTarget_h

#include "MSG_Address.h"
#include "OP_Return.h"

// "node_address" and "underlay_address": the address of the node or
// underlay that a query created:
//     op_return node_address 12
class OP_ReturnTarget : public OP_Return
{
public:
    // Address 0.
    explicit OP_ReturnTarget(int code);
    OP_ReturnTarget(int code, const MSG_Address &address);
    OP_ReturnTarget(const MSG_Address &sender, int code, const MSG_Address &address);
    ~OP_ReturnTarget() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and an address that resolves.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getAddress() const { return myAddress; }
    void setAddress(const MSG_Address &address) { myAddress = address; }

private:
    MSG_Address myAddress;
};

#endif
