#ifndef CMD_Manager_h
#define CMD_Manager_h

#include "CMD_Command.h"
#include "MSG_NamedInterface.h"

#include <map>
#include <string>
#include <vector>

class MSG_Message;
class UT_CharString;

// The registry of commands by context and name, and the place that runs
// them. Its interface is named "Command Manager" but not registered with the
// name service: the manager is reached through get, and its address is the
// sender of the messages it builds. Main thread only.
class CMD_Manager
{
public:
    static bool start();
    static void stop();
    static CMD_Manager *get();

    virtual ~CMD_Manager();

    // Each registers a new command under (context, name); false, with a
    // message, when information is missing or the command exists already.
    bool registerCommand(const char *name, const char *context, int interpreter,
                         const char *text, bool hidden);
    bool registerCommand(const char *name, const char *context, const char *item,
                         int interpreter, const char *text, bool hidden);
    bool registerCommand(const char *name, const char *context,
                         const std::vector<const char *> &items, int interpreter,
                         const char *text, bool hidden);
    bool unregisterCommand(const char *context, const char *name);
    CMD_Command *findCommand(const char *context, const char *name) const;
    int getNumCommands() const { return int(myCommands.size()); }
    // The command at the index in key order (context, "/", name); null when
    // out of range.
    CMD_Command *getCommand(int index) const;

    // Runs the command under the modifier bits, as execute runs its text: a
    // message command is built from the words split when it was made.
    bool runCommand(const CMD_Command *command, const MSG_Address &target, int modifiers);
    // Runs an expanded text. A message text is sent at once to the target and
    // gives false whether or not it arrived; a system command runs through
    // the shell and gives true when it ended with status 0.
    bool execute(int interpreter, const char *text, const MSG_Address &target);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // The interface's owner operations: messages are accepted and ignored;
    // the name is "Command Manager"; only the empty sub-name resolves, to the
    // manager's own address.
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

private:
    CMD_Manager();
    bool addCommand(CMD_Command *command);
    // Sends the message from the manager to the target and deletes it;
    // nothing for null.
    void deliver(MSG_Message *msg, const MSG_Address &target);

    MSG_NamedInterface<CMD_Manager> myInterface;
    // Key: context, "/", name; byte-wise order.
    std::map<std::string, CMD_Command *> myCommands;
};

#endif
