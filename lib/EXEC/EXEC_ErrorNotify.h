#ifndef EXEC_ErrorNotify_h
#define EXEC_ErrorNotify_h

#include "EXEC_Notify.h"
#include "UT_CharString.h"

// The outcome of a failed request: the error messages, one per line, and
// optionally the address the error came from. The text form is that of
// EXEC_Notify; the error text is not part of it.
class EXEC_ErrorNotify : public EXEC_Notify
{
public:
    explicit EXEC_ErrorNotify(int type);
    EXEC_ErrorNotify(const MSG_Address &sender, int type);
    ~EXEC_ErrorNotify() override;

    // Null for an empty text.
    const char *getText() const { return myText.buffer(); }
    void setText(const char *text) { myText = text; }
    const MSG_Address &getOrigin() const { return myOrigin; }
    void setOrigin(const MSG_Address &origin) { myOrigin = origin; }

private:
    UT_CharString myText;
    MSG_Address myOrigin;
};

#endif
