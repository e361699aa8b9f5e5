#ifndef IV_TestSupport_h
#define IV_TestSupport_h

// What the viewer tests share: around the image-source fixture (message
// system, locked queue, worker pool, image cache, executioner), the viewer
// and toolkit message types, the preference manager, the command manager
// and the viewer preferences; a pump that delivers what was queued; a
// listener that logs every message delivered to it; and the way a saved
// line or a command text reaches a state.

#include "IS_TestSupport.h"
#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

class IV_Overlay;
class IV_State;
class UI_Object;

// An overlay creator's function for tests: a plain overlay of the
// registered creator of the name, under that name.
IV_Overlay *IV_makeNamedOverlay(UI_Object *dock, IV_State *state, const char *name);

// The plug-in manager started afresh, with the device, file-manager,
// image-reader, look-up-table and overlay kinds and the built-in plug-ins,
// holding the plug-ins of the files; what it printed is kept from the test
// output and named in the failure.
testing::AssertionResult IV_loadPlugins(const std::vector<std::string> &files);

// One delivered message: its type name, the first word of its text form
// (the keyword), the value of a viewer notice (-1 for others) and the
// sender, with the thread it was delivered on.
struct IV_Delivery
{
    std::string type;
    std::string keyword;
    int code = -1;
    int value = -1;
    MSG_Address sender;
    std::thread::id thread;
};

class IV_Recorder
{
public:
    IV_Recorder() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }
    // Deliveries of "iv_notify" of the code (any value, or the value given).
    int count(int code) const;
    int count(int code, int value) const;
    void clear() { myLog.clear(); }

    std::vector<IV_Delivery> myLog;

private:
    MSG_OwnedInterface<IV_Recorder> myInterface;
};

class IV_Fixture : public IS_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    bool withLut() const override { return false; }

    // Delivers what the locked queue and the main queue hold, until both
    // are empty.
    void pump();
    // Runs "ui_action ..." through the message factory and hands the
    // action to the state, as a saved line or a command does; false when
    // the text made no action or the state did not take it.
    bool apply(IV_State &state, const std::string &text);
    // The state's saved lines.
    static std::string saved(IV_State &state);
    // Every saved line applied to the state as the layout reader does: a
    // lone true or false a toggle_value, anything else a set_value.
    void reload(IV_State &state, const std::string &lines);
};

// A viewer state, made once the message system is up, with a recorder
// among its listeners.
class IV_StateFixture : public IV_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<IV_State> state;
    std::unique_ptr<IV_Recorder> recorder;
};

#endif
