#ifndef NP_ParmCallbackIcon_h
#define NP_ParmCallbackIcon_h

#include "NP_ParmCallback.h"

// A callback button drawn as the icon set its declaration's default names;
// a row without button when that text is empty.
class NP_ParmCallbackIcon : public NP_ParmCallback
{
public:
    using NP_ParmCallback::NP_ParmCallback;
    ~NP_ParmCallbackIcon() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmCallbackIcon"; }
};

#endif
