#ifndef PI_EvalContext_h
#define PI_EvalContext_h

#include "MSG_NamedInterface.h"
#include "UT_Frame.h"
#include "vonk_plugin.h"

class MSG_Message;
class UT_CharString;
class UT_FrameRange;
class UT_Value;

// What the parameter host functions reach while the host calls a plug-in:
// the parameters, inputs, variable lists and frame ranges of the object the
// caller made current (a cooking node, a viewer overlay, an image format
// opening a file ...). A caller pushes its context on the calling thread's
// stack in the plug-in manager, calls the plug-in and pops it again; the
// host functions take the top of that stack.
//
// The context is also reachable as a message interface named "evalctxt",
// which ignores every message.
class PI_EvalContext
{
public:
    PI_EvalContext();
    virtual ~PI_EvalContext();

    PI_EvalContext(const PI_EvalContext &) = delete;
    PI_EvalContext &operator=(const PI_EvalContext &) = delete;

    // The plug-in manager's current project name; an empty one raises
    // "Current Project Name is unavailable" and answers "".
    virtual const char *getProjectName();
    virtual bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                              bool notify) = 0;
    virtual bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) = 0;
    virtual bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) = 0;
    virtual bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                               const char *name) = 0;
    virtual bool setSequenceParmRange(int start, int end) = 0;
    virtual bool getSequenceParmRange(int &start, int &end) = 0;
    virtual bool isParmUserSet(const char *name) = 0;
    virtual bool enableParm(bool enable, const char *name) = 0;
    virtual bool canSetParameter(const char *name, const UT_Frame &time) = 0;
    virtual bool getNumInputs(int &count) = 0;
    virtual bool addInput() = 0;
    virtual bool removeInput(int index) = 0;
    virtual bool addVarListGroup(const char *listName, const char *second) = 0;
    virtual bool removeVarListGroup(const char *listName, int index) = 0;
    virtual bool moveVarListGroup(const char *listName, int from, int to) = 0;
    virtual bool getVarListSize(const char *listName, int &count) = 0;
    virtual bool isInputConnected(int index) = 0;
    virtual bool getGlobalFrameRange(int &start, int &end) = 0;
    virtual bool getInputDesc(CPI_ImageDesc &desc, int index, float time) = 0;
    virtual bool getInputFullSize(int &width, int &height, int index, float time) = 0;
    virtual bool getInputRange(UT_FrameRange &range, int index) = 0;
    // A new context of the same class and contents, owned by the caller.
    virtual PI_EvalContext *clone() const = 0;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // The message interface delivers here.
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

private:
    MSG_NamedInterface<PI_EvalContext> myInterface;
};

#endif
