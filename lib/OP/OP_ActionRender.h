#ifndef OP_ActionRender_h
#define OP_ActionRender_h

#include "OP_Action.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

// "renderstart": asks the application to start a render. Every setting is
// optional; a flag says whether it was given, and only the given ones are
// written, each as an option word and its value:
//     op_action renderstart quality medium start 10.00000000
class OP_ActionRender : public OP_Action
{
public:
    // Quality high, no size, node 0, frames 1 to 1 by 1, on; nothing given.
    explicit OP_ActionRender(int code);
    OP_ActionRender(const MSG_Address &sender, int code);
    ~OP_ActionRender() override;

    void saveToString(UT_CharString &out) const override;
    // The keyword, then option pairs: "quality" (low, medium, high),
    // "size", "node", "start", "end", "increment", "on". The first bad
    // pair fails; no options at all is fine.
    bool loadFromString(const MSG_WordList &words) override;

    // The setters mark their values as given.
    int getQuality() const { return myQuality; }
    void setQuality(int quality) { myQuality = quality; myHasQuality = true; }
    bool hasQuality() const { return myHasQuality; }
    const UT_CharString &getSize() const { return mySize; }
    void setSize(const char *size) { mySize = size; myHasSize = true; }
    bool hasSize() const { return myHasSize; }
    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; myHasNode = true; }
    bool hasNode() const { return myHasNode; }
    const UT_Frame &getStart() const { return myStart; }
    void setStart(const UT_Frame &frame) { myStart = frame; myHasStart = true; }
    bool hasStart() const { return myHasStart; }
    const UT_Frame &getEnd() const { return myEnd; }
    void setEnd(const UT_Frame &frame) { myEnd = frame; myHasEnd = true; }
    bool hasEnd() const { return myHasEnd; }
    const UT_Frame &getIncrement() const { return myIncrement; }
    void setIncrement(const UT_Frame &frame) { myIncrement = frame; myHasIncrement = true; }
    bool hasIncrement() const { return myHasIncrement; }
    bool getOn() const { return myOn; }
    void setOn(bool on) { myOn = on; myHasOn = true; }
    bool hasOn() const { return myHasOn; }

private:
    void clearFlags();

    int myQuality;
    UT_CharString mySize;
    MSG_Address myNode;
    UT_Frame myStart;
    UT_Frame myEnd;
    UT_Frame myIncrement;
    bool myOn;
    bool myHasQuality;
    bool myHasSize;
    bool myHasNode;
    bool myHasStart;
    bool myHasEnd;
    bool myHasIncrement;
    bool myHasOn;
};

#endif
