#ifndef COP_Plugin_h
#define COP_Plugin_h

#include "COP_Node.h"

class OP_Notify;
class OP_NotifyInputOutput;
class OP_NotifyParm;
template <class Owner>
class MSG_Handlers;

class EXEC_ProcessList;
class MSG_Address;
class OP_SetEvalContext;
class PI_Node;
class copplugin_Op;

// The one node class behind every node plug-in: each loaded NODE plug-in
// becomes a node type whose nodes forward their questions (labels, image
// description, full size, frame range, input check, cooking) to the
// plug-in's callbacks through a PI_Node, and whose cook lets the plug-in
// build its steps through a copplugin_Op.
//
// A node whose plug-in is missing keeps the default labels and cooks to
// nothing.
class COP_Plugin : public COP_Node
{
public:
    COP_Plugin(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Plugin() override;

    // The create function of every plug-in node type.
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    // Installs runNodeCallback as the hook that node plug-ins' buttons
    // carry; run before the plug-ins are loaded. Always true.
    static bool registerFunctions();
    // Registers one node type per loaded node plug-in in the image node
    // table (a plug-in named like a built-in type replaces it). Always true.
    static bool start();
    // Calls the plug-in function "<type>.<name>" of the node at the address
    // with the node's name, the callback's name, the frame rounded to the
    // nearest whole frame and the plug-in's user data, under a settable
    // context of the node. Nothing for an address that is no plug-in node.
    static void runNodeCallback(const MSG_Address &node, const char *name, float frame);

    // Null when the plug-in is missing.
    PI_Node *getPluginNode() const { return myPluginNode; }
    // A new operation context for one cook; the caller deletes it.
    copplugin_Op *makeEvalOp(const IM_Context &context, EXEC_ProcessList &list);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getInputLabel(unsigned index) const override;
    const char *getOutputLabel(unsigned index) const override;
    PRM_SampleRemap *getSampleRemap() override;
    int getNumViewerOutputs() const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    bool computeInfo(IM_ImgDesc &desc, const IM_Context &context) override;
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    bool computeSampleRange(UT_FrameRange &range, int kind, int index) override;

private:
    // True while fewer inputs are connected than the plug-in needs.
    bool tooFewInputs() const;
    // Replaces the node's own context and hands the new one to the plug-in.
    void replaceContext();

    PI_Node *myPluginNode = nullptr;
    OP_SetEvalContext *myContext = nullptr;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_Plugin> theHandlers;
    // The plug-in hears of its node's own port and parameter changes.
    void onInputAdded(const OP_NotifyInputOutput &note);
    void onInputChanged(const OP_NotifyInputOutput &note);
    void onInputRemoved(const OP_NotifyInputOutput &note);
    void onGroupReplaced(const OP_Notify &) { replaceContext(); }
    void onChanged(const OP_NotifyParm &note);
};

#endif
