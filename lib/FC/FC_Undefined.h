/*
 * Declares a segment without data members that reports failure instead of a value, so that callers
 * recognise a gap by the result of evaluate.
 */
#ifndef FC_Undefined_h
#define FC_Undefined_h

#include "FC_Interp.h"

// A gap: the curve has no value between the two keys.
class FC_Undefined : public FC_Interp
{
public:
    int getType() const override { return FC_INTERP_UNDEFINED; }
    // Returns false and leaves out untouched, at the keys' own times too.
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "\"undefined\"".
    void save(UT_CharString &out) const override;
    bool load(const std::vector<char *> &words) override;
    // "undefined".
    bool write(OS_Stream &stream) const override;
};

#endif
