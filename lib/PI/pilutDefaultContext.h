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

    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    // Also sets both to 0.
    bool getGlobalFrameRange(int &start, int &end) override;
    PI_EvalContext *clone() const override;

protected:
    const char *refusal(Request request) const override;

private:
    const PRM_DeclList *myDeclarations;
};

#endif
