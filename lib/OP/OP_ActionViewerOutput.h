#ifndef OP_ActionViewerOutput_h
#define OP_ActionViewerOutput_h

#include "OP_Action.h"

// Posted by a node to its listeners to ask the compositing viewer to show
// one of the node's viewer outputs. Its code has no keyword: it is never
// written as text nor made from it.
class OP_ActionViewerOutput : public OP_Action
{
public:
    // Output 1, option 0.
    explicit OP_ActionViewerOutput(int code);
    OP_ActionViewerOutput(const MSG_Address &sender, int code);
    OP_ActionViewerOutput(const MSG_Address &sender, int code, int output, int option);
    ~OP_ActionViewerOutput() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    int getOutput() const { return myOutput; }
    void setOutput(int output) { myOutput = output; }
    int getOption() const { return myOption; }
    void setOption(int option) { myOption = option; }

private:
    int myOutput;
    int myOption;
};

#endif
