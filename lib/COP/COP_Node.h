#ifndef COP_Node_h
#define COP_Node_h

#include "OP_Node.h"

#include <cstddef>
#include <vector>

class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Op;
class IM_Region;
class OP_Notify;
class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

// The base of every image node: a node whose cook adds image operations to
// a processing list. It checks that the required inputs are connected,
// sizes its worksheet tile from its slots, reports "COP" errors, and gives
// node types helpers that gather their inputs' descriptors and bring their
// inputs' steps to a common bit depth, window and linear data.
class COP_Node : public OP_Node
{
public:
    COP_Node(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Node() override;

    // Input and output slot changes and display changes resize the tile.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Reads the text's statements into this node through a project-file
    // reader; true when the text parsed.
    bool reloadFromText(const char *text) override;
    // False, with "%s is not connected" for the first one, while one of
    // the operator's required inputs is not connected.
    bool checkInputs(const IM_Context &context) override;
    // Full name, resolution, pixel type and channels of the output at the
    // frame; written with default values when the descriptor fails.
    virtual void getInfoText(UT_CharString &text, const UT_Frame &frame, int output);

    // Errors of the category "COP" into the calling thread's list, naming
    // the node: the table's text followed by " in node '<name>'" (a free
    // text that quotes the name already is kept as it is).
    void addError(int code, ...) const;
    void addWarning(int code, ...) const;
    void addMessage(int code, ...) const;
    static void addSystemError(const char *detail);
    static void addOutOfMemory(size_t bytes);

    // True when the menu value lies among the menu's count items; false
    // with "Parameter '<parm>' of node '<name>' has no menu item <value>".
    bool checkMenuItem(const char *parm, int value, int count) const;
    bool checkMenuItem(const PRM_Base *parm, int value, int count) const;
    // True when the work memory a parameter asks for (scratch, kernels,
    // steps) fits an eighth of the image cache's memory limit, the share
    // one node may take beside the images; false with "Out of memory in
    // node '<name>': parameter '<parm>' needs <bytes> bytes". Counted in
    // doubles, so no size overflows on the way.
    bool checkWorkBytes(double bytes, const char *parm) const;

    COP_Node *getParentCOP();
    const COP_Node *getParentCOP() const;
    // The full path of the node feeding the input; "" when none does.
    UT_CharString getInputPath(unsigned index) const;

    // The channel count of the input at frame 1, high quality, output 0,
    // for parameter upkeep and menus; 0 when it is not connected or has no
    // descriptor. Never reports. Clamped asks at a frame inside the input's
    // range.
    int getInputChannels(unsigned index, bool clamped);
    // With inputs 0 and 1 both connected and their descriptors known, true
    // only when their channel counts match; else COP error 2.
    bool checkSameChannels(const IM_Context &context);

    // The common bit depth of input slots 0..count-1 (3 while none is
    // known); false when an input's descriptor fails.
    bool getInputsBitDepth(const IM_Context &context, int &depth, unsigned count);
    bool getInputsBitDepth(const IM_Context &context, int &depth);
    // The union of their windows.
    bool getInputsWindow(const IM_Context &context, IM_Region &window, unsigned count);
    bool getInputsWindow(const IM_Context &context, IM_Region &window);
    // The descriptors of the listed inputs merged into one: the first one
    // whole, then the larger bits per channel and pixel ratio, the higher
    // depth, linear data over log, the film values of the larger linear
    // white and, when asked, the union of the windows.
    bool getInputsInfo(IM_ImgDesc &desc, const std::vector<unsigned> &inputs,
                       const IM_Context &context, bool unionWindows, bool allowUnconnected,
                       bool onlyInRange);
    bool getInputsInfo(IM_ImgDesc &desc, const IM_Context &context, bool unionWindows,
                       bool allowUnconnected, bool onlyInRange);
    // The input's step at the target's bit depth and, with pad, padded to
    // the target's window.
    EXEC_ProcessNode *getConvertedInputOp(unsigned index, EXEC_ProcessList &list,
                                          const IM_ImgDesc &target, const IM_Context &context,
                                          bool pad);
    bool getConvertedInputOps(std::vector<EXEC_ProcessNode *> &steps,
                              const std::vector<unsigned> &inputs, const IM_ImgDesc &target,
                              EXEC_ProcessList &list, const IM_Context &context, bool pad,
                              bool keepUnconnected, bool onlyInRange);
    // Every input (or the listed ones) merged and converted to the merge.
    bool getMatchedInputOps(std::vector<EXEC_ProcessNode *> &steps, EXEC_ProcessList &list,
                            const IM_Context &context, bool unionAndPad, bool allowUnconnected,
                            bool onlyInRange);
    bool getMatchedInputOps(std::vector<EXEC_ProcessNode *> &steps,
                            const std::vector<unsigned> &inputs, EXEC_ProcessList &list,
                            const IM_Context &context, bool unionAndPad, bool allowUnconnected,
                            bool onlyInRange);
    // A conversion step after a step of log data; the step itself else.
    EXEC_ProcessNode *convertLogToLinear(EXEC_ProcessNode *step, const IM_ImgDesc &desc,
                                         EXEC_ProcessList &list);
    EXEC_ProcessNode *getLinearInputOp(unsigned index, const IM_ImgDesc &desc,
                                       EXEC_ProcessList &list, const IM_Context &context);
    EXEC_ProcessNode *convertLinearToLog(EXEC_ProcessNode *step, EXEC_ProcessList &list,
                                         const IM_ImgDesc &desc);

    // Adds a step running the operation over the inputs, tags it with the
    // node's address and gives up the caller's reference to the operation,
    // so that the list's step holds the only one.
    EXEC_ProcessNode *addStep(EXEC_ProcessList &list, IM_Op *op,
                              const std::vector<EXEC_ProcessNode *> &inputs);

    // A step making a four-channel image of the step's image of the given
    // channel count: its colour (or channel 0 as grey) and an opaque alpha.
    EXEC_ProcessNode *addAlphaChannel(EXEC_ProcessNode *step, EXEC_ProcessList &list,
                                      int channels);
    // The rule of a channel menu of an input: enabled while the input has
    // channels, and a value beyond them brought to the last one (without
    // undo); disabled else.
    void fitChannelParm(const char *parm, unsigned input, bool clamped);

    // Width 1; height the larger of 3 for a thumbnail or icon (else 1) and
    // half the larger of the input slots and twice the output slots.
    void updateTileSize();

    // The image-node layer: message types, node-type table, "COP" errors.
    static bool start();
    static void stop();

protected:
    // The "Temp Pre-comp" viewer output of the node types that show their
    // result over a reference image: offered while the reference input of
    // an enabled node is connected, as the last viewer output.
    bool showsPreComp(unsigned reference) const;
    // When the message says the reference input was connected or
    // disconnected, asks the node's viewers to switch to the pre-comp or
    // back to the output.
    void postPreCompSwitch(const OP_NotifyInputOutput &note, unsigned reference);
    // The pre-comp's label for the last viewer output (true); false for
    // the other outputs.
    bool getPreCompLabel(int index, UT_CharString &out) const;

private:
    std::vector<unsigned> allInputs() const;

    // The handled messages (tests/OP/data/handlers.txt): a change of the
    // ports or of the display flags sizes the tile again.
    static const MSG_Handlers<COP_Node> theHandlers;
    void onInputAdded(const OP_Notify &) { updateTileSize(); }
    void onInputRemoved(const OP_Notify &) { updateTileSize(); }
    void onOutputAdded(const OP_Notify &) { updateTileSize(); }
    void onOutputRemoved(const OP_Notify &) { updateTileSize(); }
    void onDisplayChanged(const OP_Notify &) { updateTileSize(); }
};

#endif
