#ifndef COP_LumaKey_h
#define COP_LumaKey_h

#include "COP_Node.h"
#include "PRM_Name.h"

class OP_Operator;

// Pulls a key from one colour channel or a weighted luminance through a
// soft black and white range, into alpha or every channel. An optional
// garbage matte (input 1) limits the key as an on/off mask.
class COP_LumaKey : public COP_Node
{
public:
    COP_LumaKey(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_LumaKey() override;

    // "Input Image" and "Garbage Matte  (optional)".
    const char *getInputLabel(unsigned index) const override;
    // The matte channel enabled while a matte with channels is connected,
    // and brought within them.
    void updateParmFlags() override;
    // One key step. COP error 7 when a parameter cannot be evaluated or
    // "lumsource" lies outside its menu.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The channel items of the garbage matte of the node at the address.
    static void buildMatteChannelChoices(PRM_NameList &items, const MSG_Address *address,
                                         const char *path);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
