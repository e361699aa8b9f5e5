/*
 * An evaluation context held in memory, for tests that need one without a host. Values written
 * with setParmValue land in a map by name and come back through getParmValue, whatever the frame.
 * Most other calls just report success or fixed figures and keep nothing.
 */
#ifndef PI_FakeEvalContext_h
#define PI_FakeEvalContext_h

#include "PI_EvalContext.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <map>
#include <string>

// Parameters held by name; the inputs cover frames 1 to 10.
class FakeEvalContext : public PI_EvalContext
{
public:
    // Public, so a test can fill in values beforehand and look at what was stored.
    std::map<std::string, UT_Value> parms;
    bool refuseSet = false;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &,
                      bool) override
    {
        // A refused set leaves the map as it was, which lets a test follow the failure path.
        if (refuseSet)
            return false;
        parms[name] = value;
        return true;
    }
    bool setBinaryParm(const void *, int64_t, int, const char *) override { return true; }
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &) override
    {
        auto it = parms.find(name);
        // An unknown name fails and leaves value untouched.
        if (it == parms.end())
            return false;
        value = it->second;
        return true;
    }
    // Fails for every name, even after setBinaryParm reported success, and does not write the
    // outputs.
    bool getBinaryParm(void **, int64_t *, unsigned char *, const char *) override
    {
        return false;
    }
    bool setSequenceParmRange(int, int) override { return true; }
    // Stays 1 to 10 whatever setSequenceParmRange was given.
    bool getSequenceParmRange(int &start, int &end) override
    {
        start = 1;
        end = 10;
        return true;
    }
    bool isParmUserSet(const char *) override { return true; }
    bool enableParm(bool, const char *) override { return true; }
    bool canSetParameter(const char *, const UT_Frame &) override { return true; }
    bool getNumInputs(int &count) override
    {
        count = 2;
        return true;
    }
    bool addInput() override { return true; }
    bool removeInput(int) override { return true; }
    bool addVarListGroup(const char *, const char *) override { return true; }
    bool removeVarListGroup(const char *, int) override { return true; }
    bool moveVarListGroup(const char *, int, int) override { return true; }
    bool getVarListSize(const char *, int &count) override
    {
        count = 3;
        return true;
    }
    bool isInputConnected(int) override { return true; }
    // Shorter than the 1 to 10 of the inputs, so results show which of the two ranges was used.
    bool getGlobalFrameRange(int &start, int &end) override
    {
        start = 1;
        end = 5;
        return true;
    }
    bool getInputDesc(CPI_ImageDesc &, int, float) override { return true; }
    bool getInputFullSize(int &width, int &height, int, float) override
    {
        width = 640;
        height = 480;
        return true;
    }
    bool getInputRange(UT_FrameRange &range, int) override
    {
        range = UT_FrameRange(UT_Frame(1.0f), 10.0f);
        return true;
    }
    // The clone starts with no parameters and refuseSet off; nothing is copied from this object.
    // It comes from new, so the caller has to delete it.
    PI_EvalContext *clone() const override { return new FakeEvalContext; }
};

#endif
