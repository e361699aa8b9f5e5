/*
 * Declares the swap request as a plain holder of two addresses, which its text form writes and
 * reads in a fixed order.
 */
#ifndef DOCK_ActionSwap_h
#define DOCK_ActionSwap_h

#include "DOCK_Action.h"

// child_swap: exchanges the places of two views. Text: the keyword and the
// two views' addresses.
class DOCK_ActionSwap : public DOCK_Action
{
public:
    // The null defaults let the sub-type table make an action from the code alone, before its text
    // is read.
    explicit DOCK_ActionSwap(int subType, const MSG_Address &one = MSG_Address(),
                             const MSG_Address &two = MSG_Address());
    DOCK_ActionSwap(const MSG_Address &sender, int subType, const MSG_Address &one,
                    const MSG_Address &two);
    DOCK_ActionSwap(const DOCK_ActionSwap &other);
    ~DOCK_ActionSwap() override;

    void saveToString(UT_CharString &out) const override;
    // False, after a report, when an address word is missing or does not parse.
    bool loadFromString(const MSG_WordList &words) override;
    DOCK_Action *clone() const override;

    const MSG_Address &getAddressOne() const { return myAddressOne; }
    const MSG_Address &getAddressTwo() const { return myAddressTwo; }
    void setAddressOne(const MSG_Address &a) { myAddressOne = a; }
    void setAddressTwo(const MSG_Address &a) { myAddressTwo = a; }

private:
    MSG_Address myAddressOne;
    MSG_Address myAddressTwo;
};

#endif
