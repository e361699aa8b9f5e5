#ifndef PI_Node_h
#define PI_Node_h

#include "vonk_plugin.h"

class PI_EvalContext;
class PI_EvalOp;
class PI_Metadata;
class PI_PluginNode;

// The host object of a node plug-in, used by the plug-in node: keeps the
// plug-in's private data, calls its functions under the node's evaluation
// context, and answers defaults where the plug-in leaves a function out.
// The node context belongs to the node; the metadata handle to this object.
class PI_Node
{
public:
    // Prints "Node Plugin '<name>' doesn't exist or is invalid" when no
    // node plug-in of that name is registered.
    PI_Node(const char *name, PI_EvalContext *context);
    PI_Node(PI_PluginNode *record, PI_EvalContext *context);
    virtual ~PI_Node();

    PI_Node(const PI_Node &) = delete;
    PI_Node &operator=(const PI_Node &) = delete;

    PI_PluginNode *getPlugin() const { return myRecord; }
    void *getPrivateData() const { return myData; }
    PI_EvalContext *getContext() const { return myContext; }
    PI_Metadata *getMetadata() const { return myMetadata; }

    // Called by the node under its context.
    void create();
    bool destroy();
    // Keeps a clone of the metadata (none for null).
    void setMetadata(const PI_Metadata *metadata);
    void setContext(PI_EvalContext *context) { myContext = context; }

    void parmChanged(PI_EvalContext *context, const char *name);
    void inputAdded(PI_EvalContext *context, int input);
    void inputChanged(PI_EvalContext *context, int input);
    void inputRemoved(PI_EvalContext *context, int input);

    bool getInputDesc(CPI_ImageDesc &desc, float frame, int reference, bool userDefined);
    bool getFullSize(int &width, int &height, float frame, int reference, bool userDefined);
    // Without the plug-in's function the end is one past the input's last
    // frame.
    bool getFrameRange(int &start, int &end, int reference, bool userDefined);
    bool checkInputs(PI_EvalContext *context, float time);
    void *createOp(PI_EvalOp *opContext, PI_EvalContext *nodeContext, float frame,
                   unsigned char quality, int reference, bool userDefined, float xScale,
                   float yScale);

    const char *getInputLabel(int index) const;
    const char *getOutputLabel(int index) const;
    const char *getViewerOutputLabel(int index) const;
    int getExtraViewerOutputs() const;
    int getMinInputs() const;
    int getMaxInputs() const;
    bool hasVariableInputs() const;

private:
    const CPI_NodeInfo *info() const;
    // The context's input count when it answers one, else 0.
    int contextInputs() const;

    PI_PluginNode *myRecord = nullptr;
    PI_Metadata *myMetadata = nullptr;
    PI_EvalContext *myContext = nullptr;
    void *myData = nullptr;
};

#endif
