#ifndef OP_QueryCreate_h
#define OP_QueryCreate_h

#include "MSG_Address.h"
#include "OP_Query.h"
#include "UT_CharString.h"

class OP_ReturnTarget;

// "create": asks a network to create a node of a type, optionally named,
// wired to an output node and an input node, and placed. The text gives the
// type and the name in braces, then the options that apply:
//     op_query create {imagein} {} branch false location 2 3
//     op_query create {blur} {soft} nameuserset input 12 0 location 2 3
// The branch flag is written only when no input node is given.
class OP_QueryCreate : public OP_Query
{
public:
    // The reply: the address of the node made.
    using Reply = OP_ReturnTarget;

    explicit OP_QueryCreate(int code);
    OP_QueryCreate(const MSG_Address &sender, int code);
    ~OP_QueryCreate() override;

    void saveToString(UT_CharString &out) const override;
    // The keyword, the type, the name, then options; each may follow a
    // "nameuserset". An option without its values, a value that does not
    // parse or a word that is no option refuses the text.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_CharString &getNodeName() const { return myNodeName; }
    void setNodeName(const char *name) { myNodeName = name; }
    bool getNameUserSet() const { return myNameUserSet; }
    void setNameUserSet(bool set) { myNameUserSet = set; }
    const UT_CharString &getNodeType() const { return myNodeType; }
    void setNodeType(const char *type) { myNodeType = type; }
    const MSG_Address &getOutputNode() const { return myOutputNode; }
    void setOutputNode(const MSG_Address &node) { myOutputNode = node; }
    unsigned getOutputIndex() const { return myOutputIndex; }
    void setOutputIndex(unsigned index) { myOutputIndex = index; }
    const MSG_Address &getInputNode() const { return myInputNode; }
    void setInputNode(const MSG_Address &node) { myInputNode = node; }
    unsigned getInputIndex() const { return myInputIndex; }
    void setInputIndex(unsigned index) { myInputIndex = index; }
    float getX() const { return myX; }
    float getY() const { return myY; }
    // Sets both and marks the location present.
    void setLocation(float x, float y);
    bool hasLocation() const { return myHasLocation; }
    bool getBranch() const { return myBranch; }
    void setBranch(bool branch) { myBranch = branch; }

private:
    UT_CharString myNodeName;
    bool myNameUserSet;
    UT_CharString myNodeType;
    MSG_Address myOutputNode;
    unsigned myOutputIndex;
    MSG_Address myInputNode;
    unsigned myInputIndex;
    float myX;
    float myY;
    bool myHasLocation;
    bool myBranch;
};

#endif
