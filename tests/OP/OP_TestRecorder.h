#ifndef OP_TestRecorder_h
#define OP_TestRecorder_h

#include "MSG_OwnedInterface.h"

#include <string>
#include <vector>

class MSG_Message;

// Records what it is given (make it after the message system has started) as "keyword index" ("keyword" for notifications
// without an index).
class OP_TestRecorder
{
public:
    OP_TestRecorder() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // With names on, a record from a node starts with "name:".
    void setNamed(bool named) { myNamed = named; }
    MSG_Message *handleMessage(MSG_Message *msg);
    // The records joined by ", ", and forgotten.
    std::string take();

private:
    MSG_OwnedInterface<OP_TestRecorder> myInterface;
    std::vector<std::string> myRecords;
    bool myNamed = false;
};

#endif
