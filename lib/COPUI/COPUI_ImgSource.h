#ifndef COPUI_ImgSource_h
#define COPUI_ImgSource_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IS_ImgSource.h"
#include "UT_FrameRange.h"

#include <map>

class OP_Node;
class OP_Notify;
class OP_NotifyBloc;
class OP_NotifySampleRange;
template <class Owner>
class MSG_Handlers;

// A node's output as an image source, for the compositing viewer and the
// worksheet thumbnails. It listens to the node and turns the node's
// changes into the source's out-of-date notices: at once outside change
// blocs, accumulated over a bloc and told when the outermost one ends, and
// as "continuous" changes while a drag (a continuous bloc) goes on.
// Descriptions are cached per context (one at a time unless keep-many).
class COPUI_ImgSource : public IS_ImgSource
{
public:
    explicit COPUI_ImgSource(OP_Node *node);
    ~COPUI_ImgSource() override;

    OP_Node *getNode() const { return myNode; }
    void setKeepMany(bool on) { myKeepMany = on; }
    bool isInBloc() const { return myBlocDepth != 0; }

    // The node's name; null without a node.
    const char *getName() const override;
    bool getImageDesc(IM_ImgDesc &desc, const IM_Context &context) override;
    // The node's full size in the context.
    bool getImageSize(int &width, int &height, const IM_Context &context) override;
    bool getFrameRange(UT_FrameRange &range, int referenceKind, int referenceIndex) override;
    EXEC_ProcessNode *buildSteps(const IM_Context &context, EXEC_ProcessList *list) override;
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // The number of cached descriptions.
    int getNumCached() const { return int(myCache.size()); }

private:
    void dropCached(const UT_FrameRange &range);
    void notifyOutOfDate(const UT_FrameRange &range);
    bool fromNode(const MSG_Message &msg) const;

    static const MSG_Handlers<COPUI_ImgSource> theHandlers;
    void onBlocBegin(const OP_NotifyBloc &note);
    void onBlocEnd(const OP_NotifyBloc &note);
    void onDeleted(const OP_Notify &note);
    void onEnabledChanged(const OP_Notify &note);
    void onOutOfDate(const OP_NotifySampleRange &note);
    void onNameChanged(const OP_Notify &note);

    OP_Node *myNode;
    UT_FrameRange myChanged;
    std::map<IM_Context, IM_ImgDesc> myCache;
    int myBlocDepth = 0;
    bool myContinuous = false;
    bool myPending = false;
    bool myKeepMany = false;
};

#endif
