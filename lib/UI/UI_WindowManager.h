#ifndef UI_WindowManager_h
#define UI_WindowManager_h

#include "UI_Object.h"
#include "UT_CharString.h"

#include <map>
#include <string>
#include <vector>

class RE_BaseWindow;
class UI_TopLevelWindow;
class UI_WindowActionMove;
class UI_WindowActionOpen;
class UI_WindowActionTarget;
class UI_WindowActionTargetFileName;
class UI_WindowCreator;
class UI_WindowQuery;
class UI_WindowAction;

// The manager of the top-level windows: opens windows by type name through
// the registered creators, keeps and owns the windows it opened (closing
// through it deletes them), moves, minimises and restores them, lists them
// and writes window layout files. It is the named interface
// "windowmanager". One instance, between start and stop.
class UI_WindowManager : public UI_Object
{
public:
    // The toolkit's message types, commands, help-text value and error
    // table, and the instance; false at the first step that fails.
    static bool start();
    // Deletes the instance (not the windows) and undoes the registrations.
    static void stop();
    static UI_WindowManager *get();

    ~UI_WindowManager() override;

    // Window requests and the window-list query; the caller owns a reply.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool getInterfaceName(UT_CharString &out) const override;
    bool findInterfaceChild(const MSG_WordList &path, MSG_Address &out) override;

    // A creator registered under the same type name is replaced. The
    // creators are not owned.
    void registerCreator(UI_WindowCreator *creator);
    void unregisterCreator(UI_WindowCreator *creator);
    UI_WindowCreator *findCreator(const char *typeName) const;

    UI_TopLevelWindow *openWindow(const UI_WindowActionOpen &action);
    // The null address closes and deletes every window, the last first.
    bool closeWindow(const MSG_Address &address);
    bool moveWindow(const UI_WindowActionMove &action);
    bool minimizeWindow(const MSG_Address &address);
    bool maximizeWindow(const MSG_Address &address);
    bool restoreWindow(const MSG_Address &address);
    // Writes the header and the entry of the window at the address, or of
    // every window for the null address, into a new file that replaces the
    // old one only when all of it was written.
    bool saveLayoutFile(const MSG_Address &address, const char *fileName, bool saveSelf);
    bool writeWindows(int indent, UT_CharString &out, bool flag);
    int getNumWindows() const { return int(myWindows.size()); }
    UI_TopLevelWindow *getWindow(int index) const;
    // The position in the list of the managed window that holds the feel
    // at the address; -1 when none.
    int findWindow(const MSG_Address &address) const;

    // The title of layout files.
    static const char *getLayoutTitle();
    // Sizes and positions are held to what an X window can take.
    static constexpr int theMaxSize = 32767;
    static constexpr int theMinPosition = -32768;
    static constexpr int theMaxPosition = 32767;

private:
    UI_WindowManager();

    MSG_Message *onWindowOpen(const UI_WindowActionOpen &request);
    void onWindowOpenInternal(const UI_WindowActionOpen &request);
    void onWindowClose(const UI_WindowActionTarget &request);
    void onWindowMinimize(const UI_WindowActionTarget &request);
    void onWindowMaximize(const UI_WindowActionTarget &request);
    void onWindowRestore(const UI_WindowActionTarget &request);
    bool onMove(const UI_WindowActionMove &action);
    void onSaveLayout(const UI_WindowActionTargetFileName &request);
    MSG_Message *onQuery(const UI_WindowQuery &query);
    static const MSG_Handlers<UI_WindowManager> theHandlers;
    static UI_WindowManager *theInstance;

    // The address a window is listed with: its first child's, else its own.
    static MSG_Address listAddress(UI_TopLevelWindow *window);
    UI_TopLevelWindow *findNamed(const char *name) const;
    bool hasWindowOf(const UI_WindowCreator *creator) const;
    // The operation on the RE window of the managed window found for the
    // address; false when there is none.
    bool applyToWindow(const MSG_Address &address, void (RE_BaseWindow::*operation)());

    std::map<std::string, UI_WindowCreator *> myCreators;
    std::vector<UI_TopLevelWindow *> myWindows;
};

#endif
