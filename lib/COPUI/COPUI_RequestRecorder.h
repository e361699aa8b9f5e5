#ifndef COPUI_RequestRecorder_h
#define COPUI_RequestRecorder_h

#include "MSG_Address.h"

#include <string>
#include <vector>

class MSG_Message;

// Takes the requests of COPUI_Request in place of the message system, for
// tests: each becomes an entry with how it went, its type word, sub-type
// code, whole text, sender, target, the depth of the node blocs opened
// around it and, for a bloc's begin, the bloc's label (which its text
// leaves out). Queries are answered by reply (none by default).
class COPUI_RequestRecorder
{
public:
    enum Kind
    {
        POST,
        SEND,
        QUERY
    };
    struct Entry
    {
        Kind kind;
        std::string type;
        int subType;
        std::string text;
        MSG_Address sender;
        MSG_Address target;
        int blocDepth;  // blocs open when it went, itself included for a begin
        std::string label;  // the undo name a "beginbloc" gives its bloc
    };

    virtual ~COPUI_RequestRecorder();

    // Records the message; a posted one is deleted here.
    void record(Kind kind, MSG_Message *msg, const MSG_Address &target);
    // Called with each message as it is recorded, before a posted one is
    // deleted, for tests that look inside it; nothing by default.
    virtual void inspect(const MSG_Message &msg, const Entry &entry);
    // The reply to a query, owned by the caller; none by default.
    virtual MSG_Message *reply(const MSG_Message &query);

    const std::vector<Entry> &getEntries() const { return myEntries; }
    // The texts in order, one per line.
    std::string texts() const;
    int getBlocDepth() const { return myBlocDepth; }
    void clear();

private:
    std::vector<Entry> myEntries;
    int myBlocDepth = 0;
};

#endif
