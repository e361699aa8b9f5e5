#ifndef NP_ParmGradientEdit_h
#define NP_ParmGradientEdit_h

#include "NP_Expandable.h"

class GE_Editor;

// The widget of a colour-gradient parameter: the gradient editor in a
// level of the panel, its state on the node, the parameter and the
// panel's current time, which it follows.
class NP_ParmGradientEdit : public NP_Expandable
{
public:
    NP_ParmGradientEdit(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmGradientEdit() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmGradientEdit"; }
    // The editor's state takes the new node and parameter.
    void setParm(OP_Node *node, PRM_Base *parm) override;
    // The expandable update, then the panel's current time when it moved.
    void update(const OP_Notify *note) override;

    GE_Editor *getEditor() const { return myEditor; }

private:
    GE_Editor *myEditor = nullptr;
};

#endif
