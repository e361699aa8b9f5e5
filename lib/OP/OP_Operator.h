#ifndef OP_Operator_h
#define OP_Operator_h

#include "PRM_Decl.h"
#include "UT_CharString.h"

#include <string>
#include <vector>

class CMD_Command;
class PRM_DeclList;
struct UT_PopupHelpEntry;

// The description of a node type: internal name, label, the bounds on its
// inputs and outputs, its parameter templates and its flags. It registers
// the command that creates a node of its type ("Create " and the label)
// and one command per item declaration of its variable lists; they go
// away with it.
class OP_Operator
{
public:
    enum : unsigned
    {
        FLAG_MERGE = 1,     // inputs laid out side by side
        FLAG_GROWABLE = 2,  // editors show one spare input
        FLAG_NETWORK = 4    // inputs are the exported inputs of a network
    };

    // Templates may be null (no parameters); they are copied. The help
    // table, when given, is added to the popup help and must outlive it.
    // The class name is not kept. Maximum counts are compared unsigned:
    // -1 is unlimited.
    OP_Operator(const char *name, const char *label, const PRM_DeclList *templates,
                const UT_PopupHelpEntry *help, const char *className, int minInputs,
                int maxInputs, int minOutputs, int maxOutputs, unsigned flags);
    virtual ~OP_Operator();

    OP_Operator(const OP_Operator &) = delete;
    OP_Operator &operator=(const OP_Operator &) = delete;

    const UT_CharString &getName() const { return myName; }
    // The label, or the name when the label is empty.
    const UT_CharString &getLabel() const { return myLabel.isEmpty() ? myName : myLabel; }
    int getMinInputs() const { return myMinInputs; }
    int getMaxInputs() const { return myMaxInputs; }
    int getMinOutputs() const { return myMinOutputs; }
    int getMaxOutputs() const { return myMaxOutputs; }
    const PRM_Decl &getTemplates() const { return myTemplates; }
    // Never null.
    const PRM_DeclList *getTemplateList() const;
    // Null when the command manager did not take the command (none running,
    // or a command of that name registered by someone else).
    CMD_Command *getCreateCommand() const { return myCreateCommand; }
    unsigned getFlags() const { return myFlags; }

    bool hasFlags(unsigned mask) const { return (myFlags & mask) == mask; }
    bool isMerge() const { return hasFlags(FLAG_MERGE); }
    bool isGrowable() const { return hasFlags(FLAG_GROWABLE); }
    bool isNetwork() const { return hasFlags(FLAG_NETWORK); }

    // Names of the sub-item commands this operator registered, in order.
    const std::vector<std::string> &getItemCommands() const { return myItemCommands; }

    static const char *const theCreationContext;     // "Node Creation"
    static const char *const theItemContext;         // "Node Creation/Sub Item Creation"

private:
    void registerItemCommands(const PRM_Decl &decl, const UT_CharString &name,
                              const UT_CharString &label, bool registerThis);

    UT_CharString myName;
    UT_CharString myLabel;
    int myMinInputs;
    int myMaxInputs;
    int myMinOutputs;
    int myMaxOutputs;
    PRM_Decl myTemplates;
    CMD_Command *myCreateCommand = nullptr;
    unsigned myFlags;
    std::vector<std::string> myItemCommands;
};

#endif
