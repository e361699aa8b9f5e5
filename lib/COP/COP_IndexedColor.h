#ifndef COP_IndexedColor_h
#define COP_IndexedColor_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Recolours an image through a colour ramp indexed by its luminance or by
// one of its channels, under an optional mask.
class COP_IndexedColor : public COP_MaskSimple
{
public:
    COP_IndexedColor(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_IndexedColor() override;

    // The ramp operation with a copy of the ramp at the context's frame.
    // COP error 7 when a parameter cannot be evaluated.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the luminance model enabled only while the
    // index is the luminance of an image of three or more channels.
    void updateParmFlags() override;

    // The items of "index_channel" for the node at the address: the
    // luminance first for images of three or more channels, then their
    // channels.
    static void buildIndexChoices(PRM_NameList &items, const MSG_Address *address,
                                  const char *path);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
