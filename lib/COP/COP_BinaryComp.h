#ifndef COP_BinaryComp_h
#define COP_BinaryComp_h

#include "COP_Node.h"

class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

class IM_Composite;
class PRM_DeclList;

// The base of the alpha-compositing nodes (over, under, inside, outside,
// atop) with inputs "A Image" and "B Image". One of them is the main input:
// alone it passes through, and the node's size and frame range follow it.
// Each input may have a premultiply toggle that follows the connected image
// until the user sets it. Node types supply the compositing operation.
class COP_BinaryComp : public COP_Node
{
public:
    COP_BinaryComp(const char *name, OP_Node *parent, OP_Operator *op, bool hasPremultA,
                   bool hasPremultB, bool aNeedsAlpha, bool bNeedsAlpha, int mainInput);
    ~COP_BinaryComp() override;

    // An input added or changed on this node updates that input's toggle.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // "A Image" for 0, "B Image" for any other index.
    const char *getInputLabel(unsigned index) const override;
    void updateInputDependentParms() override;
    // Channel counts against what each input needs; the main input must be
    // connected.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // Those of the main input for output requests.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

    // The node type's operation (the caller's reference), or null.
    virtual IM_Composite *newCompositeOp() = 0;

    // Sets the input's toggle on for a straight image and off for a
    // premultiplied one, unless the user has set it. Never reports.
    void updatePremultiplyFromInput(unsigned index);

    bool hasPremultA() const { return myHasPremultA; }
    bool hasPremultB() const { return myHasPremultB; }
    int getMainInput() const { return myMainInput; }

    // Appends "premultiply_a" (off) and "premultiply_b" (on) as asked.
    static void addPremultiplyParms(PRM_DeclList *list, bool addA, const char *labelA, bool addB,
                                    const char *labelB);

private:
    int requiredChannels(unsigned index) const;
    // True when the input's image has 4 channels or more.
    bool hasAlpha(unsigned index, const IM_Context &context);
    // The step with a premultiply step after it.
    EXEC_ProcessNode *premultiplied(EXEC_ProcessNode *step, EXEC_ProcessList &list);

    bool myHasPremultA;
    bool myHasPremultB;
    bool myANeedsAlpha;
    bool myBNeedsAlpha;
    int myMainInput;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_BinaryComp> theHandlers;
    // An input of the node that comes or changes sets the premultiply flag.
    void onInputAdded(const OP_NotifyInputOutput &note) { premultiplyFromInput(note); }
    void onInputChanged(const OP_NotifyInputOutput &note) { premultiplyFromInput(note); }
    void premultiplyFromInput(const OP_NotifyInputOutput &note);
};

#endif
