#ifndef UT_GetOpt_h
#define UT_GetOpt_h

#include "UT_GetOptBase.h"

// The option parser fed from an argument count and array. Programs pass
// argc - 1 and argv + 1, so that the program name is not parsed. The words
// are not copied.
class UT_GetOpt : public UT_GetOptBase
{
public:
    UT_GetOpt(const UT_GetOptEntry *longOptions, const char *shortOptions, int flags);

    void setArgs(int count, const char *const *words);

protected:
    const char *getArg(int index) const override;
    int getArgCount() const override { return myCount; }

private:
    int myCount = 0;
    const char *const *myWords = nullptr;
};

#endif
