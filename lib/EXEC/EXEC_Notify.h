#ifndef EXEC_Notify_h
#define EXEC_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// What the executioner reports: the outcome of a request to its requester,
// the start and end of a request to the executioner's listeners, and the
// progress of a step to the nodes registered on it. Text form: the sub-type
// name and the request number, "exec_notify alldone 12".
class EXEC_Notify : public MSG_Family<EXEC_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        ALLDONE = 0,     // the request succeeded
        ERROR = 1,       // the request failed (always an EXEC_ErrorNotify)
        USERABORT = 2,   // the request ended by an abort
        EXECBEGIN = 3,   // a request starts; a use of a step is about to run
        EXECUTING = 4,   // a use of a step computes regions
        EXECCACHING = 5, // a use of a step only takes regions already computed
        EXECEND = 6,     // a request ended; a use of a step ended
        UNKNOWN = 10     // the name written for a code without one
    };

    explicit EXEC_Notify(int type);
    EXEC_Notify(const MSG_Address &sender, int type);
    ~EXEC_Notify() override;

    bool isRequest() const override;
    // Appends the sub-type name ("unknown" for a code without a name), a
    // blank and the request number.
    void saveToString(UT_CharString &out) const override;
    // The words from the sub-type name on: the second must be an unsigned
    // decimal number with nothing after it. False without a report.
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    unsigned getRequestNumber() const { return myRequestNumber; }
    void setRequestNumber(unsigned number) { myRequestNumber = number; }

    // The sub-type name of a type code; "" when the code has none.
    static const char *getSubTypeName(int type);

    // Registers and unregisters "exec_notify" with the message factory.
    static bool start();
    static void stop();

private:
    unsigned myRequestNumber;
};

#endif
