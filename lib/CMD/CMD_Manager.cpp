/*
 * Keeps commands in a map keyed by context and name, and runs them as messages or shell commands.
 * The registerCommand overloads narrow down to the one taking a list of items, which checks,
 * builds and stores the command. runCommand sends a message command from its pre-split words and
 * passes other commands, once expanded, to execute; both message routes end in deliver. The map
 * owns its commands, so a pointer from findCommand or getCommand is good until that command is
 * unregistered or the manager stops.
 */
#include "CMD_Manager.h"

#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "OS_Printf.h"
#include "OS_Process.h"
#include "UT_CharString.h"

#include <cstring>
#include <iterator>

static CMD_Manager *theManager = nullptr;

// A second start keeps the existing manager and its commands.
bool
CMD_Manager::start()
{
    if (!theManager)
        theManager = new CMD_Manager;
    return theManager != nullptr;
}

void
CMD_Manager::stop()
{
    delete theManager;
    theManager = nullptr;
}

// Null before start and after stop.
CMD_Manager *
CMD_Manager::get()
{
    return theManager;
}

CMD_Manager::CMD_Manager()
    : myInterface(this)
{
}

CMD_Manager::~CMD_Manager()
{
    for (auto &entry : myCommands)
        delete entry.second;
    myCommands.clear();
}

// A null context gives the same key as an empty one: context "viewer" and name "home" make
// "viewer/home", while no context makes "/home".
static std::string
cmdKey(const char *context, const char *name)
{
    std::string key(context ? context : "");
    key += '/';
    key += name ? name : "";
    return key;
}

static bool
cmdMissingInformation(const char *name, int interpreter, const char *text)
{
    if (!name || !*name || interpreter == CMD_Command::INTERP_NONE || !text || !*text)
    {
        OSprintf("registerCommand is missing information\n");
        return true;
    }
    return false;
}

// The slot is overwritten without deleting what it held, so the caller must have ruled out a
// duplicate key first.
bool
CMD_Manager::addCommand(CMD_Command *command)
{
    std::string key = cmdKey(command->getContext(), command->getName());
    myCommands[key] = command;
    return true;
}

bool
CMD_Manager::registerCommand(const char *name, const char *context, int interpreter,
                             const char *text, bool hidden)
{
    return registerCommand(name, context, std::vector<const char *>(), interpreter,
                           text, hidden);
}

bool
CMD_Manager::registerCommand(const char *name, const char *context, const char *item,
                             int interpreter, const char *text, bool hidden)
{
    std::vector<const char *> items;
    if (item)
        items.push_back(item);
    return registerCommand(name, context, items, interpreter, text, hidden);
}

bool
CMD_Manager::registerCommand(const char *name, const char *context,
                             const std::vector<const char *> &items, int interpreter,
                             const char *text, bool hidden)
{
    // Made non-null here because the duplicate message below prints it with %s.
    if (!context)
        context = "";
    if (cmdMissingInformation(name, interpreter, text))
        return false;
    if (myCommands.count(cmdKey(context, name)))
    {
        OSprintf("A command '%s/%s' already exists...\n", context, name);
        return false;
    }

    CMD_Command *command = new CMD_Command(name, context, interpreter, text, hidden);
    for (const char *item : items)
    {
        if (!item)
            continue;
        // Two items collide when one is a prefix of the other.
        const char *collision = nullptr;
        for (const UT_CharString &taken : command->myContextItems)
        {
            const char *t = taken.buffer() ? taken.buffer() : "";
            // Comparing over the shorter length finds a prefix either way round: "view" and
            // "viewer" compare four characters and collide. The earlier item stays, and the later
            // one is skipped while the command is still registered. An empty item compares zero
            // characters, so it collides with any item already taken.
            size_t n = std::min(std::strlen(t), std::strlen(item));
            if (std::strncmp(t, item, n) == 0)
            {
                collision = t;
                break;
            }
        }
        if (collision)
        {
            OSprintf("Command Context items '%s' and '%s' collide - ignoring '%s'\n",
                     item, collision, item);
            continue;
        }
        command->myContextItems.emplace_back(item);
    }
    return addCommand(command);
}

// The context comes first here, whereas registerCommand takes the name first. The command is
// deleted, so pointers to it must no longer be used.
bool
CMD_Manager::unregisterCommand(const char *context, const char *name)
{
    auto it = myCommands.find(cmdKey(context, name));
    if (it == myCommands.end())
        return false;
    delete it->second;
    myCommands.erase(it);
    return true;
}

CMD_Command *
CMD_Manager::findCommand(const char *context, const char *name) const
{
    auto it = myCommands.find(cmdKey(context, name));
    return it == myCommands.end() ? nullptr : it->second;
}

// Walks the map from its start, so the cost grows with the index, and registering or removing a
// command can shift which index another one has.
CMD_Command *
CMD_Manager::getCommand(int index) const
{
    if (index < 0 || index >= int(myCommands.size()))
        return nullptr;
    auto it = myCommands.begin();
    std::advance(it, index);
    return it->second;
}

bool
CMD_Manager::runCommand(const CMD_Command *command, const MSG_Address &target, int modifiers)
{
    if (!command)
        return false;
    if (command->getInterpreter() == CMD_Command::INTERP_MESSAGE)
    {
        // The words were split when the command was made.
        const CMD_Command::Parsed &parsed = command->getParsed(modifiers);
        // A text of nothing but white space passes registration but splits into no words, so there
        // is no message type to build from.
        if (parsed.type.empty())
            return false;
        MSG_Message *msg = MSG_MessageFactory::createFromWords(parsed.type.c_str(),
                                                               CMD_Command::wordsOf(parsed));
        deliver(msg, target);
        // False is the result for a message command even when it was sent; just a system command
        // can give true.
        return false;
    }
    UT_CharString text;
    command->expand(text, modifiers);
    return execute(command->getInterpreter(), text.buffer(), target);
}

void
CMD_Manager::deliver(MSG_Message *msg, const MSG_Address &target)
{
    if (!msg)
        return;
    // The sender is set before sending, so that the receiver sees the manager's address. The
    // message is still owned here after sendMessage and is deleted once that returns.
    msg->setSender(getAddress());
    myInterface.sendMessage(msg, target);
    delete msg;
}

bool
CMD_Manager::execute(int interpreter, const char *text, const MSG_Address &target)
{
    if (!text)
        return false;
    switch (interpreter)
    {
    case CMD_Command::INTERP_MESSAGE:
    {
        deliver(MSG_MessageFactory::createMessage(text), target);
        return false;
    }
    case CMD_Command::INTERP_SYSTEM:
    {
        // A command the user configured is a shell command by design: it runs
        // through "/bin/sh -c" and we wait for that child and take its status.
        int status = -1;
        // Both the launch and the exit status must succeed; a command that ran but ended with
        // status 1 is reported with the same text as one that could not start.
        if (OSrunShellCommand(text, &status) && status == 0)
            return true;
        OSprintf("Unable to spawn system command '%s'\n", text);
        return false;
    }
    case CMD_Command::INTERP_NONE:
        return false;
    default:
        OS_NOT_REACHED("Bad interpreter type value\n");
    }
}

MSG_Message *
CMD_Manager::handleMessage(MSG_Message *)
{
    return nullptr;
}

bool
CMD_Manager::getName(UT_CharString &out) const
{
    out.append("Command Manager");
    return true;
}

bool
CMD_Manager::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (!path.empty())
        return false;
    out = getAddress();
    return true;
}
