#ifndef IS_NotifyError_h
#define IS_NotifyError_h

#include "IS_Notify.h"
#include "UT_CharString.h"

// An "image_error" notification with the error's text ("Unknown error"
// until set). Text form: "is_notify image_error {text}".
class IS_NotifyError : public IS_Notify
{
public:
    explicit IS_NotifyError(int type);
    IS_NotifyError(const MSG_Address &sender, int type, const char *text);
    IS_NotifyError(const IS_NotifyError &other);
    ~IS_NotifyError() override;

    // The kind's name, a blank and the text in braces.
    void saveToString(UT_CharString &out) const override;
    // The kind's name and the text; fewer than two words is message error
    // 0 ("needs 2 arguments").
    bool loadFromString(const MSG_WordList &words) override;

    const char *getError() const { return myError.buffer() ? myError.buffer() : ""; }
    void setError(const char *text) { myError = text; }

private:
    UT_CharString myError;
};

#endif
