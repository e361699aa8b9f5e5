#ifndef FC_EaseOut_h
#define FC_EaseOut_h

#include "FC_Interp.h"

// Leaves the start key at full speed and slows into the end key (a quarter sine wave).
class FC_EaseOut : public FC_Interp
{
public:
    int getType() const override { return FC_INTERP_EASEOUT; }
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;
    FC_Interp *clone() const override;
    // "\"easeout\"".
    void save(UT_CharString &out) const override;
    bool load(const std::vector<char *> &words) override;
    // "easeout".
    bool write(OS_Stream &stream) const override;
};

#endif
