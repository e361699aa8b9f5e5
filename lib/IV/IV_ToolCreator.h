#ifndef IV_ToolCreator_h
#define IV_ToolCreator_h

class IV_State;
class IV_Tool;

// One kind of viewer tool: the title shown above it, the name that stems
// its state keys and by which the dock finds a tool it keeps, the function
// that makes one, whether the tool survives a rebuild of the tool area
// (handed back to the dock), and whether it opens expanded.
class IV_ToolCreator
{
public:
    typedef IV_Tool *(*CreateFunc)(IV_ToolCreator *creator, IV_State *state);

    IV_ToolCreator(const char *label, const char *name, CreateFunc create, bool keep,
                   bool expandedByDefault);
    virtual ~IV_ToolCreator();

    IV_ToolCreator(const IV_ToolCreator &) = delete;
    IV_ToolCreator &operator=(const IV_ToolCreator &) = delete;

    // A new tool for the state; null without a function.
    IV_Tool *create(IV_State *state);

    const char *getLabel() const { return myLabel ? myLabel : ""; }
    const char *getName() const { return myName ? myName : ""; }
    // The keep flag.
    bool getFlag() const { return myKeep; }
    bool isExpandedByDefault() const { return myExpandedByDefault; }

private:
    const char *myLabel;
    const char *myName;
    CreateFunc myCreate;
    bool myKeep;
    bool myExpandedByDefault;
};

#endif
