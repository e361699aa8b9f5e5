#ifndef OP_EvalContext_h
#define OP_EvalContext_h

#include "PI_EvalContext.h"

class OP_Node;
class PRM_Base;
class PRM_List;

// The common base of the contexts through which plug-ins reach the node
// they serve. Parameters are named within the node's main parameter list
// only. The read operations are the same for both contexts and live here.
class OP_EvalContext : public PI_EvalContext
{
public:
    ~OP_EvalContext() override;

    const char *getProjectName() override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    bool getSequenceParmRange(int &start, int &end) override;
    bool isParmUserSet(const char *name) override;
    bool getVarListSize(const char *listName, int &count) override;
    bool isInputConnected(int index) override;
    bool getGlobalFrameRange(int &start, int &end) override;
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override;
    bool getInputFullSize(int &width, int &height, int index, float time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;

protected:
    // Neither the list nor the node is owned; either may be null.
    OP_EvalContext(PRM_List *list, OP_Node *node) : myList(list), myNode(node) {}

    // The member of that name in the list, or null.
    static PRM_Base *entry(PRM_List *list, const char *name);
    // The node's project name; without a node the base's answer.
    const char *projectNameOf(OP_Node *node);
    static bool readParmValue(PRM_List *list, UT_Value &value, const char *name,
                              const UT_Frame &time);
    static bool readBinary(PRM_List *list, void **data, int64_t *size, unsigned char *flag,
                           const char *name);
    static bool readSequenceRange(OP_Node *node, int &start, int &end);
    static bool readUserSet(PRM_List *list, const char *name);
    static bool readVarListSize(OP_Node *node, const char *listName, int &count);
    static bool readInputConnected(OP_Node *node, int index);
    bool readGlobalFrameRange(OP_Node *node, int &start, int &end);
    static bool readInputDesc(OP_Node *node, CPI_ImageDesc &desc, int index, float time);
    static bool readInputFullSize(OP_Node *node, int &width, int &height, int index,
                                  float time);
    static bool readInputRange(OP_Node *node, UT_FrameRange &range, int index);

    PRM_List *myList;
    OP_Node *myNode;
};

#endif
