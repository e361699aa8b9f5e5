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
    // A context answers the requests it can serve by overriding them; any
    // other prints the text refusal() gives for it (nothing for none) and
    // answers false, its outputs left as they were.
    virtual bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                              bool notify);
    virtual bool setBinaryParm(const void *data, int64_t size, int flag, const char *name);
    virtual bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time);
    virtual bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                               const char *name);
    virtual bool setSequenceParmRange(int start, int end);
    virtual bool getSequenceParmRange(int &start, int &end);
    virtual bool isParmUserSet(const char *name);
    virtual bool enableParm(bool enable, const char *name);
    virtual bool canSetParameter(const char *name, const UT_Frame &time);
    virtual bool getNumInputs(int &count);
    virtual bool addInput();
    virtual bool removeInput(int index);
    virtual bool addVarListGroup(const char *listName, const char *second);
    virtual bool removeVarListGroup(const char *listName, int index);
    virtual bool moveVarListGroup(const char *listName, int from, int to);
    virtual bool getVarListSize(const char *listName, int &count);
    virtual bool isInputConnected(int index);
    virtual bool getGlobalFrameRange(int &start, int &end);
    virtual bool getInputDesc(CPI_ImageDesc &desc, int index, float time);
    virtual bool getInputFullSize(int &width, int &height, int index, float time);
    virtual bool getInputRange(UT_FrameRange &range, int index);
    // A new context of the same class and contents, owned by the caller.
    virtual PI_EvalContext *clone() const = 0;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // The requests above, one each, in their order.
    enum Request
    {
        SET_PARM_VALUE,
        SET_BINARY_PARM,
        GET_PARM_VALUE,
        GET_BINARY_PARM,
        SET_SEQUENCE_PARM_RANGE,
        GET_SEQUENCE_PARM_RANGE,
        IS_PARM_USER_SET,
        ENABLE_PARM,
        CAN_SET_PARAMETER,
        GET_NUM_INPUTS,
        ADD_INPUT,
        REMOVE_INPUT,
        ADD_VAR_LIST_GROUP,
        REMOVE_VAR_LIST_GROUP,
        MOVE_VAR_LIST_GROUP,
        GET_VAR_LIST_SIZE,
        IS_INPUT_CONNECTED,
        GET_GLOBAL_FRAME_RANGE,
        GET_INPUT_DESC,
        GET_INPUT_FULL_SIZE,
        GET_INPUT_RANGE
    };

    // The message interface delivers here.
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

protected:
    // The line printed when the context refuses the request, or null to
    // refuse it without a word.
    virtual const char *refusal(Request request) const;
    // Prints the request's refusal and answers false.
    bool refuse(Request request) const;

private:
    MSG_NamedInterface<PI_EvalContext> myInterface;
};

#endif
