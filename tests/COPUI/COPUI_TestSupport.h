#ifndef COPUI_TestSupport_h
#define COPUI_TestSupport_h

// Projects of the test node types (PJ_Fixture) with the node user
// interface's pieces brought up by hand, the error dialog manager recording
// what it would show instead of making dialogs, and, for the clipboard
// suites, the X server connection and a second client of the same server.

#include "PJ_TestSupport.h"

#include <string>
#include <vector>

class COPUI_Fixture : public PJ_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts the error dialog was asked to show.
    static std::vector<std::string> &shown();
    // The interface settings group, and setting one of its values (its
    // change notice is handled at once).
    static void setSetting(const char *name, const char *value);
    static void setSetting(const char *name, int value);
    static void setToggle(const char *name, bool value);

    // The home, the custom group directories (VONK_CUSTOMNODE_PATH) and the
    // process tag directory live below myDir; the tag number is 4711.
    std::string myHome;
    std::string myCustomA;
    std::string myCustomB;
};

// Another X client: sets selection owners and reads selections as a
// foreign program would, while the program serves them.
class TEST_Client
{
public:
    TEST_Client();
    ~TEST_Client();
    TEST_Client(const TEST_Client &) = delete;
    TEST_Client &operator=(const TEST_Client &) = delete;

    bool isOpen() const;
    // Owner of the atom of the name ("PRIMARY" or "VonkClip_..."): this
    // client's window when own is set, none otherwise.
    void setOwner(const char *atom, bool own);
    // The text of the selection, asked for from this client's connection
    // while the program's server answers; empty when refused or unowned.
    std::string read(const char *atom);

private:
    struct Impl;
    Impl *myImpl;
};

#endif
