#ifndef FC_Ease_h
#define FC_Ease_h

#include "FC_Interp.h"

// Eases out of the start key and into the end key (half a cosine wave).
class FC_Ease : public FC_Interp
{
public:
    int getType() const override { return FC_INTERP_EASE; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "\"ease\"".
    void save(UT_CharString &out) const override;
    bool load(const std::vector<char *> &words) override;
    // "ease".
    bool write(OS_Stream &stream) const override;
};

#endif
