#ifndef COP_IOEvalContext_h
#define COP_IOEvalContext_h

#include "OP_EvalContext.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class COP_ImageIO;

// The context through which an image-format plug-in reads its own
// parameters while an image node reads or writes a file. It lets the
// plug-in read the members of its format group and the project's frame
// range, refuses every change, and remembers each value it handed out.
// Once closed it answers only from that memory (and from the project name
// and frame range taken when it closed), so that the operation holding it
// may call the plug-in from any thread without touching the node.
class COP_IOEvalContext : public OP_EvalContext
{
public:
    // Neither the node nor the group is owned; either may be null.
    COP_IOEvalContext(COP_ImageIO *node, PRM_List *group);
    ~COP_IOEvalContext() override;

    // Forgets the group; from now on only remembered values are answered.
    void close();
    bool isClosed() const { return myList == nullptr; }

    const char *getProjectName() override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool isParmUserSet(const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    // No inputs: 0.
    bool getNumInputs(int &count) override;
    // Sets the count to 0 and refuses.
    bool getVarListSize(const char *listName, int &count) override;
    bool getGlobalFrameRange(int &start, int &end) override;
    // What a node's context reads and a file's refuses.
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    bool getSequenceParmRange(int &start, int &end) override;
    bool isInputConnected(int index) override;
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override;
    bool getInputFullSize(int &width, int &height, int index, float time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;
    // Same node and group (none when closed), nothing remembered.
    PI_EvalContext *clone() const override;

    // Frames closer than 0.00001 share a key: the frame is snapped to a
    // grid of that step.
    static int64_t frameKey(const UT_Frame &time);

protected:
    const char *refusal(Request request) const override;

private:

    COP_ImageIO *myImageNode;
    std::map<std::pair<std::string, int64_t>, UT_Value> myValues;
    UT_CharString myClosedProject;
    bool myHasClosedRange = false;
    int myClosedStart = 0;
    int myClosedEnd = 0;
};

#endif
