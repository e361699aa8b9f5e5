#ifndef PJ_ActionUserTime_h
#define PJ_ActionUserTime_h

#include "PJ_Action.h"
#include "UT_UserTime.h"

// "set_user_time": sets how the project shows time. Its text is the token
// and one braced word holding the user time's saved form.
class PJ_ActionUserTime : public PJ_Action
{
public:
    explicit PJ_ActionUserTime(int code);
    PJ_ActionUserTime(const MSG_Address &sender, int code, const char *project,
                      const UT_UserTime &time);
    ~PJ_ActionUserTime() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    const UT_UserTime &getUserTime() const { return myTime; }
    void setUserTime(const UT_UserTime &time) { myTime = time; }

private:
    UT_UserTime myTime;
};

#endif
