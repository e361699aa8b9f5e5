#ifndef OP_NotifyError_h
#define OP_NotifyError_h

#include "OP_Notify.h"
#include "UT_ErrorList.h"

// "erroroccurred": the error list of a node became non-empty. The
// notification holds its own copy of the errors; the text carries them
// all in one braced word, each error in braces:
//     op_notify erroroccurred {{{OP} {abort} {3} {Unknown node type 'x'}}}
class OP_NotifyError : public OP_Notify
{
public:
    // No errors.
    explicit OP_NotifyError(int code);
    // Both copy the list.
    OP_NotifyError(int code, const UT_ErrorList &errors);
    OP_NotifyError(const MSG_Address &sender, int code, const UT_ErrorList &errors);
    ~OP_NotifyError() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and the braced errors, each of which must read.
    bool loadFromString(const MSG_WordList &words) override;

    const UT_ErrorList &getErrors() const { return myErrors; }
    // Copies the list.
    void setErrors(const UT_ErrorList &errors) { myErrors = errors; }

private:
    UT_ErrorList myErrors;
};

#endif
