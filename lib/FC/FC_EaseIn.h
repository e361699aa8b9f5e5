#ifndef FC_EaseIn_h
#define FC_EaseIn_h

#include "FC_Interp.h"

// Starts slowly and reaches the end key at full speed (a quarter cosine wave).
class FC_EaseIn : public FC_Interp
{
public:
    int getType() const override { return FC_INTERP_EASEIN; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "\"easein\"".
    void save(UT_CharString &out) const override;
    bool load(const std::vector<char *> &words) override;
    // "easein".
    bool write(OS_Stream &stream) const override;
};

#endif
