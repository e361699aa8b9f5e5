#ifndef IS_ImgSource_h
#define IS_ImgSource_h

#include "MSG_OwnedInterface.h"

class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Context;
class IM_ImgDesc;
class UT_FrameRange;

// What delivers the pictures a generator shows: describes the image of a
// context, its size and frames, and adds the operations that make it to a
// process list. The description, the size and the steps of one context
// agree. A source tells its listeners (its generator) at once, through
// notifyChanged, whenever its images change.
class IS_ImgSource
{
public:
    IS_ImgSource();
    virtual ~IS_ImgSource();
    IS_ImgSource(const IS_ImgSource &) = delete;
    IS_ImgSource &operator=(const IS_ImgSource &) = delete;

    // For titles and messages.
    virtual const char *getName() const = 0;
    virtual bool getImageDesc(IM_ImgDesc &desc, const IM_Context &context) = 0;
    // The data window's size in the context.
    virtual bool getImageSize(int &width, int &height, const IM_Context &context) = 0;
    // The frames the source has images for; a source may ignore which
    // output (reference kind and index) is meant.
    virtual bool getFrameRange(UT_FrameRange &range, int referenceKind, int referenceIndex) = 0;
    // The step whose result is the source's image in the context; null
    // when the source cannot deliver.
    virtual EXEC_ProcessNode *buildSteps(const IM_Context &context, EXEC_ProcessList *list) = 0;
    // Every message addressed to the source; the base handles none.
    virtual MSG_Message *handleMessage(MSG_Message *msg);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }

    // Tells every listener at once: "src_continuous" or "src_outofdate"
    // over the range.
    void notifyChanged(const UT_FrameRange &range, bool continuous);
    // "name_changed" over the whole time.
    void notifyNameChanged();

private:
    MSG_OwnedInterface<IS_ImgSource> myInterface;
};

#endif
