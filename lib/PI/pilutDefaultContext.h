#ifndef pilutDefaultContext_h
#define pilutDefaultContext_h

#include "PI_EvalContext.h"

class PRM_DeclList;

// The context of a look-up-table plug-in outside a node: its parameters
// answer the defaults of its top-level declarations (the list the plug-in
// declared at registration, not copied). Everything a table cannot have
// (inputs, binary data, variable lists, sequence ranges) prints why and
// answers false.
class pilutDefaultContext : public PI_EvalContext
{
public:
    explicit pilutDefaultContext(const PRM_DeclList *declarations);
    ~pilutDefaultContext() override;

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

private:
    const PRM_DeclList *myDeclarations;
};

#endif
