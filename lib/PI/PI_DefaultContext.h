#ifndef PI_DefaultContext_h
#define PI_DefaultContext_h

#include "PI_EvalContext.h"
#include "PRM_DeclList.h"

// The context of an image-format plug-in that runs without a node to
// answer its parameters (opening or probing a file, writing an image): each
// parameter answers the default of its declaration, found by name in a copy
// of the declarations, depth first through groups. Everything else answers
// false and changes nothing.
class PI_DefaultContext : public PI_EvalContext
{
public:
    explicit PI_DefaultContext(const PRM_DeclList &declarations);
    ~PI_DefaultContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    bool setSequenceParmRange(int start, int end) override;
    bool getSequenceParmRange(int &start, int &end) override;
    bool isParmUserSet(const char *name) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    bool getNumInputs(int &count) override;
    bool addInput() override;
    bool removeInput(int index) override;
    bool addVarListGroup(const char *listName, const char *second) override;
    bool removeVarListGroup(const char *listName, int index) override;
    bool moveVarListGroup(const char *listName, int from, int to) override;
    bool getVarListSize(const char *listName, int &count) override;
    bool isInputConnected(int index) override;
    bool getGlobalFrameRange(int &start, int &end) override;
    bool getInputDesc(CPI_ImageDesc &desc, int index, float time) override;
    bool getInputFullSize(int &width, int &height, int index, float time) override;
    bool getInputRange(UT_FrameRange &range, int index) override;
    PI_EvalContext *clone() const override;

    const PRM_DeclList &getDeclarations() const { return myDeclarations; }

private:
    PRM_DeclList myDeclarations;
};

#endif
