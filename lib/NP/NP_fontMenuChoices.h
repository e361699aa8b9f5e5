#ifndef NP_fontMenuChoices_h
#define NP_fontMenuChoices_h

#include "NP_parmMenuChoices.h"

// The fonts of the font manager as menu entries: the face name as label,
// the name made an identifier as token, and the font's file path.
class NP_fontMenuChoices : public NP_parmMenuChoices
{
public:
    NP_fontMenuChoices(OP_Node *node, PRM_Base *parm);
    ~NP_fontMenuChoices() override;

    // The font manager's catalogue copied anew; 0 without a manager.
    int getNumItems() override;
    // The font's file path; none past the end.
    const char *getFontPath(int index);

private:
    std::vector<std::string> myPaths;
};

#endif
