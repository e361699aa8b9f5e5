#ifndef NP_parmMenuChoices_h
#define NP_parmMenuChoices_h

#include "SI_DynMenuList.h"
#include "UT_Frame.h"

#include <string>
#include <vector>

class IM_ImgDesc;
class OP_Node;
class PRM_Base;
class PRM_DeclChoices;

// The entries of a menu parameter: pairs of a token (what a string
// parameter stores) and a label (what the menu shows; the token where it
// is empty). The value is the index of the chosen entry. This list takes
// the declaration's choices, built again each time the count is asked.
class NP_parmMenuChoices : public SI_DynMenuList
{
public:
    struct Entry
    {
        std::string token;
        std::string label;
    };

    NP_parmMenuChoices(OP_Node *node, const PRM_DeclChoices *choices, PRM_Base *parm);
    ~NP_parmMenuChoices() override;

    // Rebuilds the entries (where the list's kind says so), then their count.
    int getNumItems() override;
    // The label, or the token when it is empty; none past the end.
    const char *getItemLabel(int index) override;
    // A plain list forgets its entries; a channel list rebuilds them.
    virtual void setContext(OP_Node *node, PRM_Base *parm);
    // The entry's token; none past the end.
    virtual const char *getToken(int index);

    // The entries as they are now, without rebuilding.
    const std::vector<Entry> &getEntries() const { return myEntries; }
    // The time channel lists read the node's inputs at.
    void setTime(const UT_Frame &time) { myTime = time; }

protected:
    // For the lists built from the node's inputs: the node and parameter
    // taken, then the entries made anew by addInputEntries from the
    // declaration's, with errors of reading the inputs kept to a list of
    // their own and dropped. The count then answers these entries.
    void rebuildFromInputs(OP_Node *node, PRM_Base *parm);
    virtual void addInputEntries(const std::vector<Entry> &decl);
    // The descriptor of the connected input at the list's time, clamped
    // into its sample range; false when unconnected or not to be had.
    bool inputDesc(int input, IM_ImgDesc &desc) const;
    // The declaration's entries for the node and parameter now.
    bool readDeclEntries(std::vector<Entry> &out) const;
    // The parameter's integer value at the list's time; false without one.
    bool readIntValue(int &out) const;

    OP_Node *myNode;
    const PRM_DeclChoices *myChoices;
    PRM_Base *myParm;
    std::vector<Entry> myEntries;
    UT_Frame myTime{1.0f};
    // The entries are rebuilt only by setContext.
    bool myBuiltFromInputs = false;
};

#endif
