#ifndef IV_DockPluginContext_h
#define IV_DockPluginContext_h

#include "IV_ToolbarRefusals.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class IV_State;
class PI_ParmBase;
class UI_Feel;
class UI_Value;

// The evaluation context of a toolbar strip of an overlay plug-in: its
// parameters by name, each the control that shows it and the value behind
// it. Only the context made with the strip owns the values; a clone refers
// to the same entries and deletes nothing, so that every value goes
// exactly once, with the strip. The node-only requests are refused with a
// line on standard output and answer false.
class IV_DockPluginContext : public IV_ToolbarRefusals
{
public:
    struct Entry
    {
        UI_Feel *control = nullptr;
        UI_Value *value = nullptr;
    };
    typedef std::map<std::string, Entry> EntryMap;

    explicit IV_DockPluginContext(IV_State *state);
    ~IV_DockPluginContext() override;

    // A different value is set and announced; the same one is not. True
    // when the name has an entry.
    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool setBinaryParm(const void *data, int64_t size, int flag, const char *name) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool getBinaryParm(void **data, int64_t *size, unsigned char *flag,
                       const char *name) override;
    // Greys the control out or back in; false for a name without one.
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    // The same state and entries, owning nothing.
    PI_EvalContext *clone() const override;

    // Stores the entry (the value becomes the strip's). An entry of the
    // name before is replaced; its value stays alive, for the control that
    // still shows it, until the values go, but is no longer reported.
    void addParm(const char *name, UI_Feel *control, UI_Value *value);
    // Gives the time to the command buttons, which pass it on when pressed.
    void setTime(const UT_Frame &time);
    // Tells the listener, in name order, of every parameter bound to the
    // value.
    void notifyParm(PI_ParmBase *listener, const UI_Value *value);

    IV_State *getState() const { return myState; }
    bool ownsValues() const { return myOwner; }
    const EntryMap &getEntries() const { return myShared->entries; }
    // The entry of the name, or null.
    const Entry *find(const char *name) const;

protected:
    struct Shared
    {
        EntryMap entries;
        // Values of replaced entries, deleted with the others.
        std::vector<UI_Value *> retired;
    };
    // A clone: the entries of another context, not owned.
    IV_DockPluginContext(IV_State *state, const std::shared_ptr<Shared> &shared);
    const std::shared_ptr<Shared> &getShared() const { return myShared; }

private:

    IV_State *myState;
    // Shared with the clones, which see later entries too.
    std::shared_ptr<Shared> myShared;
    bool myOwner;
};

#endif
