#ifndef COP_Mcomp_h
#define COP_Mcomp_h

#include "COP_MultiInputComp.h"

class OP_NotifyTarget;
template <class Owner>
class MSG_Handlers;

class OP_Operator;
class OS_Stream;

// Layers composited in list order: input 0 is the bottom layer and every
// further active layer is transformed, faded and combined with the stack
// below it by its composite type (the compositing operations take the
// layer as the foreground, the blends the stack as their first input).
// The layer list follows the inputs: a connected input gets an item named
// after its source and a premultiply toggle that follows the source's
// image until the user sets them; removing inputs never removes items.
class COP_Mcomp : public COP_MultiInputComp
{
public:
    // Operation codes of the composite types (see getCompositeCodes).
    enum
    {
        OVER = 0,
        ATOP = 1,
        ADD = 2,
        MULTIPLY = 3,
        SCREEN = 4,
        SUBTRACT = 5,
        INSIDE = 6,
        OUTSIDE = 7,
        DIFFERENCE = 8,
        OVERLAY = 9,
        SOFT_LIGHT = 10,
        HARD_LIGHT = 11,
        LIGHTEN = 12,
        DARKEN = 13
    };

    COP_Mcomp(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Mcomp() override;

    // Input 0 needs at least 3 channels; then, up to the first unconnected
    // input, each active layer in range needs 4 channels for a compositing
    // type and the channel count of the layer examined before it for a
    // blend.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The premultiply toggle of every connected input follows its image.
    void updateInputDependentParms() override;
    // A renamed source renames the items of the inputs it feeds.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The parameters at their defaults with one layer per input again.
    void revertToDefaults() override;
    // After the selected items' text, one "connect input -1 <source>
    // <output>;" line for each selected item whose input is connected.
    bool saveSelectedParms(int indent, OS_Stream &os) override;
    // The inputs of the selected items go with them.
    bool deleteSelectedParms() override;

    // Items appended until the input has one (not while undoing).
    void inputAdded(unsigned index) override;
    // The item takes its source's name and premultiply setting.
    void inputChanged(unsigned index) override;
    void inputRemoved(unsigned index) override;

    // Connect a new input at the index (appended by addInput) on every node
    // sharing the parameters, in one undo block, or on this node alone.
    bool addInput(OP_Connections *source, unsigned output = 0);
    bool insertInput(unsigned index, OP_Connections *source, unsigned output = 0);

    // True for the types that composite the layer over the stack with
    // alpha (over, atop, inside, outside); false for the blends.
    static bool isCompositing(int code);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // The layer's premultiply toggle set from its input's image, unless
    // the user set it.
    void updatePremultiplyFromInput(unsigned index);
    // The layer step combined with the stack below it; null on failure.
    EXEC_ProcessNode *combineLayer(EXEC_ProcessList &list, EXEC_ProcessNode *layer,
                                   EXEC_ProcessNode *stack, int code, int premultiply,
                                   float transparency, int layerChannels, int &stackChannels);
    // The nodes an input edit applies to: every sharer of the parameters,
    // or this node alone.
    std::vector<COP_Mcomp *> getSharers();

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Mcomp> theHandlers;
    // A renamed source of an input changes the input.
    void onNameChanged(const OP_NotifyTarget &note);
};

#endif
