#ifndef COP_Sequence_h
#define COP_Sequence_h

#include "COP_FrameMaps.h"
#include "COP_Growable.h"

#include <vector>

class OP_ActionParmOneItem;
class OP_ActionParmTwoIndices;
class OP_NotifyParmFlag;
class OP_NotifyTarget;
template <class Owner>
class MSG_Handlers;

class OP_Operator;
class OS_Stream;
class PRM_List;

// Clips edited end to end: input i is a clip and item i of "inputlist"
// says which of its frames play, how often, held and looped. An output
// frame answers the step of one input at one source frame, brought to the
// deepest depth of the inputs; the node makes no operation of its own.
// The list follows the inputs as they are connected and changed.
class COP_Sequence : public COP_Growable
{
public:
    COP_Sequence(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Sequence() override;

    // Input 0 connected; then every connected input of an active item must
    // have input 0's channel count.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    // From half a frame before `startframe`, as long as the active clips.
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;
    // `loops` of each item only for the bounce and the cycle.
    void updateParmFlags() override;
    // Parameter changes refresh the output texts; list moves and removals
    // move and remove the inputs along.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void blocEnded(int type) override;

    // The base's text of the selected items, then one "connect input -1"
    // line per selected item with a connected input, so that pasted items
    // come with their clips.
    bool saveSelectedParms(int indent, OS_Stream &os) override;
    // Removes the inputs of the selected items (on every node sharing the
    // parameters), then the items.
    bool deleteSelectedParms() override;

    void inputAdded(unsigned index) override;
    void inputChanged(unsigned index) override;
    void inputRemoved(unsigned index) override;

    // The settings of item i, read at frame 1; false when missing.
    bool getClip(unsigned i, COP_FrameMaps::Clip &clip) const;
    bool isItemActive(unsigned i) const;
    // The input and source frame of an output frame; false (COP error 14)
    // outside the sequence, or (COP error 7) when the settings cannot be
    // read.
    bool getSource(const UT_Frame &frame, unsigned &input, int &source);
    // Sets every active item's "display" to its first and last output
    // frames.
    void updateDisplays();

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    PRM_List *getItem(unsigned i) const;
    // The active items and their clip lengths, and `startframe`.
    bool getLayout(std::vector<unsigned> &items, std::vector<int> &lengths, int &start) const;

    bool myUpdating = false;
    // While selected items go, their inputs' removals leave the items
    // alone: they would otherwise take the settings of the inputs that
    // move down into the slots.
    bool myDeletingSelected = false;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Sequence> theHandlers;
    // The list of clips moves and loses entries with the inputs.
    void onMoveListPrm(const OP_ActionParmTwoIndices &move);
    void onDelListParm(const OP_ActionParmOneItem &item);
    // A renamed source changes its input.
    void onNameChanged(const OP_NotifyTarget &note);
    void onChanged(const OP_NotifyParmFlag &note);
};

#endif
