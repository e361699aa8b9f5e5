#ifndef IV_ToolbarRefusals_h
#define IV_ToolbarRefusals_h

#include "PI_EvalContext.h"

// What the evaluation contexts of overlay plug-ins and of their toolbars
// refuse alike: the requests only a node can answer. Each prints its own
// line on standard output (some without a line end, as plug-ins have
// always seen them) and answers false.
class IV_ToolbarRefusals : public PI_EvalContext
{
public:
    IV_ToolbarRefusals();
    ~IV_ToolbarRefusals() override;

    bool setSequenceParmRange(int start, int end) override;
    bool getSequenceParmRange(int &start, int &end) override;
    bool isParmUserSet(const char *name) override;
    bool getNumInputs(int &count) override;
    bool addInput() override;
    bool removeInput(int index) override;
    bool addVarListGroup(const char *listName, const char *second) override;
    bool removeVarListGroup(const char *listName, int index) override;
    bool moveVarListGroup(const char *listName, int from, int to) override;
    bool getVarListSize(const char *listName, int &count) override;
    bool isInputConnected(int index) override;
    // Also sets both to 0.
    bool getGlobalFrameRange(int &start, int &end) override;
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override;
    bool getInputFullSize(int &width, int &height, int index, float time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;
};

#endif
