#ifndef OP_QueryParmAdd_h
#define OP_QueryParmAdd_h

#include "OP_QueryParm.h"

class OP_ReturnParm;

// "addlistprm": asks a node to add an entry to a list parameter, at an
// index or at the end. The entry name is written without braces:
//     op_query addlistprm {layers} plate 2
class OP_QueryParmAdd : public OP_QueryParm
{
public:
    // The reply: the id of the list item added.
    using Reply = OP_ReturnParm;

    // No item name, no index.
    explicit OP_QueryParmAdd(int code);
    OP_QueryParmAdd(const MSG_Address &sender, int code);
    OP_QueryParmAdd(const MSG_Address &sender, int code, const PRM_Id &parm,
                    const char *itemName);
    OP_QueryParmAdd(const MSG_Address &sender, int code, const PRM_Id &parm,
                    const char *itemName, unsigned index);
    OP_QueryParmAdd(const MSG_Address &sender, int code, const char *parmName,
                    const char *itemName);
    OP_QueryParmAdd(const MSG_Address &sender, int code, const char *parmName,
                    const char *itemName, unsigned index);
    ~OP_QueryParmAdd() override;

    void saveToString(UT_CharString &out) const override;
    // The keyword, the name, the item name and, as a fourth word, the index.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getItemName() const { return myItemName; }
    void setItemName(const char *name) { myItemName = name; }
    unsigned getIndex() const { return myIndex; }
    // Marks the index present.
    void setIndex(unsigned index);
    bool hasIndex() const { return myHasIndex; }

private:
    UT_CharString myItemName;
    unsigned myIndex;
    bool myHasIndex;
};

#endif
