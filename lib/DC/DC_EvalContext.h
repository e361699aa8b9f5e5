#ifndef DC_EvalContext_h
#define DC_EvalContext_h

#include "MSG_Address.h"
#include "PI_EvalContext.h"
#include "UT_Value.h"

#include <map>
#include <string>
#include <thread>

class DC_Converter;

// The evaluation context a display converter hands to its look-up-table
// plug-in: a snapshot of the panel's values taken when the context is made,
// through which the plug-in reads its parameters, and the panel itself,
// through which it sets values and enables or disables parameters. Every
// request that only a node can answer prints why and answers false.
//
// The panel is reached through its message address, so a context that
// outlives its panel (a conversion still running, a converter kept by a
// buffer after the viewer's tools went) reads its snapshot and never the
// freed panel. Only the thread that made the first context of a panel (the
// main thread) looks the panel up; a clone made on another thread (while
// the image engine builds or fuses a conversion) copies the snapshot.
class DC_EvalContext : public PI_EvalContext
{
public:
    // Without a panel the snapshot is empty and every parameter request
    // fails. A live context (the panel's own, which its widgets hand to the
    // plug-in when a parameter changes) reads the panel's values as they
    // are while the panel exists; its clones are snapshots.
    explicit DC_EvalContext(DC_Converter *panel, bool live = false);
    ~DC_EvalContext() override;

    bool setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                      bool notify) override;
    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override;
    bool enableParm(bool enable, const char *name) override;
    bool canSetParameter(const char *name, const UT_Frame &time) override;
    // Also sets both to 0.
    bool getGlobalFrameRange(int &start, int &end) override;
    // A context on the same panel with the panel's values as they are now;
    // once the panel is gone, or off the panel's thread, a copy of this
    // snapshot.
    PI_EvalContext *clone() const override;

    typedef std::map<std::string, UT_Value> Snapshot;
    const Snapshot &getSnapshot() const { return mySnapshot; }
    // The panel when it still exists and the caller is on its thread.
    DC_Converter *getPanel() const;
    bool hasPanel() const { return myHasPanel; }

protected:
    const char *refusal(Request request) const override;

private:
    DC_EvalContext(const DC_EvalContext &other, bool copySnapshot);

    MSG_Address myPanel;
    std::thread::id myPanelThread;
    bool myHasPanel = false;
    bool myLive = false;
    Snapshot mySnapshot;
};

#endif
