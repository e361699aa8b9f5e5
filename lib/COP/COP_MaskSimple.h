#ifndef COP_MaskSimple_h
#define COP_MaskSimple_h

#include "COP_Node.h"
#include "PRM_Name.h"

class IM_ApplyLUTFilter;
class PRM_DeclList;

// The base of image nodes that apply one operation to input 0 under an
// optional mask (input 1). It declares the mask parameters, labels the
// inputs, enables the mask parameters while a mask is connected, inverts
// the mask when asked and wires image, mask and the node type's operation
// in its cook. Node types implement getImOp.
class COP_MaskSimple : public COP_Node
{
public:
    // Without mask invert the node never inverts its mask.
    COP_MaskSimple(const char *name, OP_Node *parent, OP_Operator *op, bool hasMaskInvert);
    ~COP_MaskSimple() override;

    // "Input Image" and "Mask Image    (optional)".
    const char *getInputLabel(unsigned index) const override;
    // Mask parameters enabled while a mask is connected; a mask channel the
    // user did not set follows the mask's last channel.
    void updateParmFlags() override;
    // The mask channel follows the mask at once: the cook reads it.
    void updateInputDependentParms() override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    virtual bool isMaskNode() const;
    // The node type's operation (one reference, the caller's), or null.
    virtual IM_Op *getImOp(const IM_Context &context);
    virtual bool getMaskInvert(bool &invert, const UT_Frame &frame);
    // 1 mix, 0 on/off, 2 no mask (also whenever none is connected).
    virtual bool getMaskAction(int &action, const UT_Frame &frame);
    virtual bool getMaskChannel(int &channel, const UT_Frame &frame);
    virtual bool setMaskChannel(int channel);
    // The mask input's channel count; 0 without one.
    virtual int getMaskInfo(const IM_Context &context);
    virtual int getMaskInput() const;
    virtual bool getChannelSelect(int &mask, const UT_Frame &frame);
    // The mask action, mask channel and channel selection at the frame,
    // read in that order; false at the first that cannot be had.
    bool getMaskSettings(int &action, int &channel, int &select, const UT_Frame &frame);
    // The filter under the mask settings at the context's frame: the
    // channel selection on the filter, inside a look-up operation with the
    // mask action and channel. Null (the filter deleted) when a setting
    // cannot be had.
    IM_Op *makeMaskedLUT(IM_ApplyLUTFilter *filter, const IM_Context &context);
    // The channel count of input 0 at frame 1 for the flag rules; 0 when
    // it cannot be had. Clamped asks through getInputInfoClamped.
    int getInputChannelsForFlags(bool clamped);
    // True unless input 0 is connected and its descriptor, found without
    // reporting, has fewer channels than asked; then COP error 16 ("A",
    // count).
    bool checkInputChannels(const IM_Context &context, int count);

    bool hasMaskInvert() const { return myHasMaskInvert; }
    bool isMaskRequired() const;
    bool isMaskConnected() const;
    // The mask's step, after an inversion of the mask channel when asked.
    EXEC_ProcessNode *getMaskOp(const IM_Context &context, EXEC_ProcessList &list);

    // Appends channel_select (when asked), mask_invert (when asked),
    // mask_action and mask_channel to a node type's declarations.
    static void addParms(PRM_DeclList *list, bool withMaskInvert, bool withChannelSelect,
                         int channelSelectDefault);
    // The mask channel items for the node at the address.
    static void buildMaskChannelChoices(PRM_NameList &items, const MSG_Address *address,
                                        const char *path);

    // For a type whose flags follow input 0's channel count and the mask's
    // wiring alone: true when its flags were last refreshed for the same
    // count, with no mask connected then or now and no parameter of the
    // node changed since, so that a refresh would set them as they are.
    bool flagsStillFor(int channels) const;
    // Keeps what a refresh of those flags just worked from.
    void keepFlagsFor(int channels);

private:
    void followMaskChannels();

    bool myHasMaskInvert;
    // What the flags were last refreshed from (see flagsStillFor).
    bool myFlagsKeyValid = false;
    int myFlagsKeyChannels = 0;
    uint64_t myFlagsKeyEdits = 0;
};

#endif
