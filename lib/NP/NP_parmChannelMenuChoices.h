#ifndef NP_parmChannelMenuChoices_h
#define NP_parmChannelMenuChoices_h

#include "NP_parmMenuChoices.h"

// The channels of one input image of the node: the declaration's first c
// entries for the input's c channels ("Channel 1" and "Channel 2" for an
// image of at most two), plus the stored entry when it lies past them.
class NP_parmChannelMenuChoices : public NP_parmMenuChoices
{
public:
    // The input counted from 0.
    NP_parmChannelMenuChoices(OP_Node *node, const PRM_DeclChoices *choices, PRM_Base *parm,
                              int input);
    ~NP_parmChannelMenuChoices() override;

    // Rebuilds the entries from the node's inputs now.
    void setContext(OP_Node *node, PRM_Base *parm) override;

    int getInput() const { return myInput; }

protected:
    void addInputEntries(const std::vector<Entry> &decl) override;

private:
    int myInput;
};

#endif
