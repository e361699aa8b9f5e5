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

    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    // Both set to 0.
    bool getSequenceParmRange(int &start, int &end) override;
    bool getGlobalFrameRange(int &start, int &end) override;
    PI_EvalContext *clone() const override;

    const PRM_DeclList &getDeclarations() const { return myDeclarations; }

private:
    PRM_DeclList myDeclarations;
};

#endif
