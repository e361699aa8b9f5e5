#ifndef VONK_GUI_h
#define VONK_GUI_h

#include "MCP.h"
#include "UT_CharString.h"

// The interactive application's program object. Its start parses the
// options and starts every manager of the system in three chains (the
// services up to the window manager; the widgets, docks and viewers; the
// node editors), each failing step printing "Couldn't start " and its call
// and skipping the rest. postStart loads the hot keys and node groups,
// openWindows loads the project named on the command line and opens the
// main windows; stop stops the managers in reverse order.
//
// The entry makes the object with create, then: start, CAP_Manager::start,
// postStart, openWindows, the main loop (when everything succeeded),
// CAP_Manager::stop, stop, MCP::deleteProgram.
class VONK_GUI : public MCP
{
public:
    // Codes of the application's own options.
    enum
    {
        OPT_GEOMETRY = 8194,
        OPT_UNTITLED = 8195
    };
    static const UT_GetOptEntry theOptions[];

    // The size and place of a main window without --geometry, as
    // fractions of its screen.
    static constexpr float theWidthFraction = 0.98f;
    static constexpr float theHeightFraction = 0.96f;
    static constexpr float theCornerFraction = 0.005f;

    VONK_GUI();
    ~VONK_GUI() override;

    // Makes the program object (MCP's global) without starting anything;
    // true when it was made.
    static bool create();
    // The program object; null before create and after its deletion.
    static VONK_GUI *get();

    // The options and the three start chains; the started flag.
    bool start(int argc, char *argv[]);
    // Loads the hot keys and the node groups; problems go to a dialog and
    // never end the start. The started flag.
    bool postStart();
    // Loads the project named on the command line, then opens one main
    // window, or one per screen with --multihead, unless the project opened
    // its windows already. False, with a line naming the window type, when
    // a window that was asked for could not be opened.
    bool openWindows();
    // Stops what the start started, in reverse order.
    void stop();

    bool handleOption(int code) override;
    void printOptionHelp(UT_CharString &synopsis, UT_CharString &details) override;

    const char *getFileName() const { return myFileName.buffer() ? myFileName.buffer() : ""; }
    const char *getGeometry() const { return myGeometry.buffer() ? myGeometry.buffer() : ""; }
    bool isUntitled() const { return myUntitled; }
    bool getMultihead() const { return isMultihead(); }

private:
    bool startServices();
    void startViews();
    void startEditors();
    void showPreferenceErrors();
    // The project file named on the command line, as found; empty when
    // there is none or it cannot be found.
    UT_CharString findProjectFile(const char *name) const;
    bool openMainWindow(int screen, int windows);

    UT_CharString myFileName;
    UT_CharString myGeometry;
    bool myUntitled = false;
    // What loading the preferences and the plug-ins reported.
    class UT_ErrorList *myPrefErrors = nullptr;
};

#endif
