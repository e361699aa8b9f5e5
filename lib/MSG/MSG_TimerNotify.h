#ifndef MSG_TimerNotify_h
#define MSG_TimerNotify_h

#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// The message a timer posts when its deadline has passed. Text form:
// "timernotify <id>", the id as unsigned decimal.
class MSG_TimerNotify : public MSG_Message
{
public:
    MSG_TimerNotify();
    explicit MSG_TimerNotify(const MSG_Address &sender);

    const char *getTypeName() const override;
    void saveToString(UT_CharString &out) const override;
    // Exactly one word, an unsigned number.
    bool loadFromString(const MSG_WordList &words) override;

    int getId() const { return myId; }
    void setId(int id) { myId = id; }

    // The family's table: one kind, code 0, whose text has no sub-type
    // word.
    static const MSG_SubTypeTable &getTable();
    // The registry creator.
    static MSG_Message *create(const MSG_WordList &words);
    static bool registerType();
    static void unregisterType();

private:
    int myId = 0;
};

#endif
