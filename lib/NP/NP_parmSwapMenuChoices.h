#ifndef NP_parmSwapMenuChoices_h
#define NP_parmSwapMenuChoices_h

#include "NP_parmMenuChoices.h"

// The channels of every connected input for a channel swap: the two
// constant entries, then per input i the declaration's block from
// 2 + 11 * i (its channels, and the luminance entry b + 10 for images of
// three channels or more), plus the stored entry when none of those has
// its token. The single-input variant looks at input 0 alone.
class NP_parmSwapMenuChoices : public NP_parmMenuChoices
{
public:
    NP_parmSwapMenuChoices(OP_Node *node, const PRM_DeclChoices *choices, PRM_Base *parm,
                           bool singleInput);
    ~NP_parmSwapMenuChoices() override;

    void setContext(OP_Node *node, PRM_Base *parm) override;

    bool isSingleInput() const { return mySingle; }

protected:
    void addInputEntries(const std::vector<Entry> &decl) override;

private:
    bool mySingle;
};

#endif
