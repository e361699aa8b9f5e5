#ifndef NP_ParmChannelMenu_h
#define NP_ParmChannelMenu_h

#include "NP_ParmMenu.h"

// A channel of one input image of the node (input 1 or 2), its entries
// built from that input's channel count whenever the node is out of date
// or the widget is rebound; the stored token is sent.
class NP_ParmChannelMenu : public NP_ParmMenu
{
public:
    // input counts from 1.
    NP_ParmChannelMenu(OP_Node *node, PRM_Base *parm, NP_State *state, int input);
    ~NP_ParmChannelMenu() override;

    NP_parmMenuChoices *createChoices() override;
    void choiceSelected() override;
    void showChoice() override;
    // Only the base update: the entries change with the inputs.
    void update(const OP_Notify *note) override;
    void outOfDate() override;
    const char *getClassName() const override { return "NP_ParmChannelMenu"; }

    int getInput() const { return myInput; }

protected:
    // The token of the declaration's entry the parameter's value names;
    // false when it names none.
    bool storedToken(std::string &out);
    // The stored token selected (every matching entry in turn).
    void selectToken();

private:
    int myInput;
};

#endif
