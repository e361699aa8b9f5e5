/*
 * Cuts a declared channel menu down to the channels an input image has. setContext() starts the
 * base class's rebuild, which reads the declared entries and passes them to addInputEntries().
 */
#include "NP_parmChannelMenuChoices.h"

#include "IM_ImgDesc.h"

#include <string>

NP_parmChannelMenuChoices::NP_parmChannelMenuChoices(OP_Node *node,
                                                     const PRM_DeclChoices *choices,
                                                     PRM_Base *parm, int input)
    : NP_parmMenuChoices(node, choices, parm), myInput(input)
{
}

NP_parmChannelMenuChoices::~NP_parmChannelMenuChoices() = default;

void
NP_parmChannelMenuChoices::setContext(OP_Node *node, PRM_Base *parm)
{
    rebuildFromInputs(node, parm);
}

void
NP_parmChannelMenuChoices::addInputEntries(const std::vector<Entry> &decl)
{
    IM_ImgDesc desc;
    if (inputDesc(myInput, desc))
    {
        const int c = desc.getChannels();
        for (int i = 0; i < c && i < int(decl.size()); ++i)
        {
            Entry entry = decl[size_t(i)];
            if (c <= 2)
                entry.label = "Channel " + std::to_string(i + 1);
            myEntries.push_back(entry);
        }
    }
    // The stored choice stays visible when it lies past the channels.
    int v = 0;
    // With 3 channels, 4 declared entries and a stored 3, the fourth entry is added at index 3.
    // When the input can't be read the list is empty here, so a stored 0 still shows the first
    // entry.
    if (readIntValue(v) && v >= int(myEntries.size()) && v < int(decl.size()))
        myEntries.push_back(decl[size_t(v)]);
}
