#ifndef CIV_State_h
#define CIV_State_h

#include "IV_State.h"
#include "MSG_Address.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

#include <map>
#include <vector>

class COPUI_Environment;
class COPUI_Notify;
class OP_Action;
class OP_ActionViewerOutput;
class OP_Node;
class OP_Notify;
class OP_NotifyInputOutput;
class OP_NotifyReplace;

// The state of one compositing viewer. Over the generic viewer state it
// keeps, per buffer (0 front, 1 reference, 2 the node whose handles are
// shown), the node the buffer shows, its viewer source (which input,
// output or extra viewer output of the node), its update mode and its
// auto-key flag; and for the viewer whether the front buffer follows the
// node selection and whether node overlays are shown.
//
// Nodes are held by message address and looked up when used, so a node
// that went resolves to nothing. The state listens to every node it shows
// and follows its deletion, replacement and input and output changes; a
// node is told it is viewed ("nodevieweradd") only while the viewer is
// pinned to it. Changes of the state's own fields go to the listeners as
// "civ_notify" at once.
//
// State commands (the per-buffer names take "_a", "_b", ... for a buffer;
// the bare name is the current buffer for the node and auto key, buffer 0
// otherwise) report bad input as "CIV" errors at severity abort and leave
// the state as it was.
class CIV_State : public IV_State
{
public:
    enum SourceKind
    {
        SOURCE_INPUT = 0,
        SOURCE_OUTPUT = 1,
        SOURCE_USER_DEFINED = 2,
        SOURCE_NONE = 3
    };

    // Listens to the environment (which may be null) and takes its
    // project's sample range as the play range.
    explicit CIV_State(COPUI_Environment *environment);
    // Stops listening to the nodes (telling them they are no longer viewed
    // when pinned), and gives back the continuous counts of its buffers.
    ~CIV_State() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool saveState(int level, OS_Stream &os) override;
    // The compositing viewer's rows (set, stepped and toggled), then its
    // per-buffer names that name no buffer, each followed by an update of
    // every generator; then the viewer's.
    void addValueHolders(UI_ValueHolders &holders) override;
    // Then applies the buffer's update mask.
    void setImageGenerator(IS_ImgGenerator *generator, int index) override;
    // The project's default full size.
    void getDefaultImageSize(int &width, int &height) const override;

    // The information line of the current buffer's node at the time,
    // cached per time; false without a node.
    virtual bool getInfoText(const UT_Frame &time, UT_CharString &out);
    virtual void clearInfoCache();

    // Null after "environment_close".
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

    // A negative index is the current buffer.
    OP_Node *getBufferNode(int index) const;
    MSG_Address getBufferNodeAddress(int index) const;
    void setBufferNode(OP_Node *node, int index);

    bool getFollowSelection() const { return myFollowSelection; }
    void setFollowSelection(bool on);

    // A negative index is the current buffer.
    bool getAutoKey(int index) const;
    void setAutoKey(bool on, int index);

    // A negative index is buffer 0 for the update mode and viewer source.
    int getAutoUpdateMode(int index) const;
    void setAutoUpdateMode(int mode, int index);
    void applyUpdateMask(int index);

    int getViewerSourceKind(int index) const;
    int getViewerSourceIndex(int index) const;
    bool getViewerSourceFlag(int index) const;
    void setViewerSource(int kind, int sourceIndex, bool flag, bool notify, int index);

    bool getNodeOverlays() const { return myNodeOverlays; }
    void setNodeOverlays(bool on);
    // Node overlays are on, the current buffer shows a node and an overlay
    // type of its type name is registered.
    bool hasNodeOverlay() const;
    // Any buffer of any viewer of the project is in continuous mode.
    bool isContinuousUpdate() const;

    void sendCivNotify(int kind, int index);

    // "none", or the kind's name, "_" and the index plus one.
    static UT_CharString viewerSourceToString(int kind, int index);
    // The kind of a name ("input", "output", "user_defined", "none").
    static bool viewerSourceKind(const char *name, int &kind);
    // The position of a source among the node's inputs, outputs and extra
    // viewer outputs, and back; a node without any gives position 0.
    static int sourcePosition(const OP_Node *node, int kind, int index);
    static void sourceFromPosition(const OP_Node *node, int position, int &kind, int &index);
    static int sourceCount(const OP_Node *node);
    // A buffer key: the base, "_" and the buffer's letter.
    static UT_CharString bufferKey(const char *base, int index);
    // Registers the "CIV" error category with its eight formats.
    static bool registerErrors();

private:
    struct Buffer
    {
        MSG_Address node;
        int updateMode = 1;
        bool autoKey = false;
        int sourceKind = SOURCE_NONE;
        int sourceIndex = 0;
        bool sourceFlag = false;
    };

    int nodeIndex(int index) const;
    int sourceBufferIndex(int index) const;
    void postToNode(const MSG_Address &node, int code) const;
    void updateViewerSource(const MSG_Address &node);
    void updateAllGenerators();
    // The rows of the names toggle_value toggles (theValues): the auto-key
    // over the bare name and a lettered name per buffer, a row each, the
    // row's Index the buffer it names (-1 for the bare name).
    void onFollowSelectionMode(const UI_ActionToggleValue &action);
    void onNodeOverlays(const UI_ActionToggleValue &action);
    template <int Index>
    void onAutoKeyModeOf(const UI_ActionToggleValue &action)
    {
        toggleAutoKey(action, Index);
    }
    void toggleAutoKey(const UI_ActionToggleValue &action, int index);
    // A name no row took that begins with the auto-key base: error 2, and
    // taken.
    bool takeUnknownAutoKeyName(const UI_ActionToggleValue &action) const;
    // The rows of the per-buffer names set_value sets (theValues): the
    // bare name and a lettered name per buffer, a row each, the row's
    // Index the buffer it names (-1 for the bare name).
    template <int Index>
    void onAutoUpdateModeOf(const UI_ActionSetValue &action)
    {
        applyAutoUpdateMode(action, Index);
    }
    template <int Index>
    void onBufferOf(const UI_ActionSetValue &action)
    {
        applyBuffer(action, Index);
    }
    template <int Index>
    void onViewerSourceOf(const UI_ActionSetValue &action)
    {
        applyViewerSource(action, Index);
    }
    void applyAutoUpdateMode(const UI_ActionSetValue &action, int index);
    void applyBuffer(const UI_ActionSetValue &action, int index);
    void applyViewerSource(const UI_ActionSetValue &action, int index);
    // increment_value and decrement_value of a viewer source.
    void stepSource(const UI_ActionSetValue &action, int index);
    // A name no row took that begins with a per-buffer base: error 2, and
    // true (taken) unless it is a buffer name.
    bool takeUnknownBufferName(const UI_ActionSetValue &action) const;
    static const MSG_Handlers<CIV_State> theValues;
    static void reportError(int code, const char *text);

    static const MSG_Handlers<CIV_State> theHandlers;
    void onViewerOutput(const OP_ActionViewerOutput &action);
    void onNodeDeleted(const OP_Notify &note);
    void onNodeReplaced(const OP_NotifyReplace &note);
    void onInputOutput(const OP_NotifyInputOutput &note);
    void onAutoKeyChanged(const OP_Notify &note);
    bool fromShownNode(const MSG_Message &msg) const;
    void onEnvironmentClose(const COPUI_Notify &note);

    COPUI_Environment *myEnvironment;
    bool myFollowSelection = true;
    bool myNodeOverlays = true;
    std::vector<Buffer> myBuffers;
    std::map<int64_t, UT_CharString> myInfoCache;
};

#endif
