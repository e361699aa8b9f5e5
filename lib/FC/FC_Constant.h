/*
 * Declares the segment kind without state: its behaviour lies wholly in the overrides, so one
 * instance is as good as another and clone() and split() can both return a plain new object.
 */
#ifndef FC_Constant_h
#define FC_Constant_h

#include "FC_Interp.h"

// Holds the start key's value up to the next key.
class FC_Constant : public FC_Interp
{
public:
    int getType() const override { return FC_INTERP_CONSTANT; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "\"constant\"".
    void save(UT_CharString &out) const override;
    // Does not look at the words and returns true.
    bool load(const std::vector<char *> &words) override;
    // "constant".
    bool write(OS_Stream &stream) const override;
};

#endif
