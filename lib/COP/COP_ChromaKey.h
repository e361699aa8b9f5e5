#ifndef COP_ChromaKey_h
#define COP_ChromaKey_h

#include "COP_Node.h"
#include "PRM_Name.h"

class OP_Operator;

// Pulls a key from a range of hue, saturation and luminance with a soft
// margin, optionally only where a garbage matte (input 1) allows.
class COP_ChromaKey : public COP_Node
{
public:
    COP_ChromaKey(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ChromaKey() override;

    // "Input Image" and "Garbage Matte  (optional)".
    const char *getInputLabel(unsigned index) const override;
    // "g_matte_channel" enabled only with a matte, and kept within its
    // channels.
    void updateParmFlags() override;
    // The channel is kept within the matte's at once: the cook reads it.
    void updateInputDependentParms() override { updateParmFlags(); }
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The channel count of the garbage matte; 0 without one. Never reports.
    int getMatteChannels();

    // The channel items of the garbage matte of the node at the address.
    static void buildMatteChannelMenu(PRM_NameList &items, const MSG_Address *address,
                                      const char *path);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
