#ifndef OP_ActionCreateNode_h
#define OP_ActionCreateNode_h

#include "OP_Action.h"
#include "UT_CharString.h"

// "createnode": asks the network to create a node of a type, with the
// modifier key held when it was asked for. The text carries the modifier as
// two booleans, Ctrl then Shift:
//     op_action createnode blur false true
class OP_ActionCreateNode : public OP_Action
{
public:
    enum Modifier
    {
        NO_MODIFIER = 0,
        CTRL = 1,
        SHIFT = 2
    };

    explicit OP_ActionCreateNode(int code);
    OP_ActionCreateNode(const MSG_Address &sender, int code, const char *typeName,
                        int modifier);
    ~OP_ActionCreateNode() override;

    // A modifier other than the three writes nothing after the type name's
    // blank.
    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the type name, Ctrl and Shift. Shift wins over
    // Ctrl; a Ctrl word that is no boolean is reported and counts as false.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getNodeTypeName() const { return myTypeName; }
    void setNodeTypeName(const char *name) { myTypeName = name; }
    int getModifier() const { return myModifier; }
    void setModifier(int modifier) { myModifier = modifier; }

private:
    UT_CharString myTypeName;
    int myModifier;
};

#endif
