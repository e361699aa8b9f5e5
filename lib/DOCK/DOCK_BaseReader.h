#ifndef DOCK_BaseReader_h
#define DOCK_BaseReader_h

#include "FRD_Version.h"
#include "FRD_WindowReader.h"
#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class MSG_Message;
class UI_WindowAction;
class UI_WindowActionOpen;

// Turns the entries of a window layout (a layout file, the window section
// of a project, a dock kind's built-in text) into window requests and value
// actions sent to the windows and views it opens or reuses.
//
// Made without a window, it reads whole windows: the top-level entries
// reuse the windows on screen, per screen in the window manager's order,
// and open new ones for the rest. Made for one window, it reads that
// window's contents: the file's top-level window head stands for it.
//
// Every open entry has an element on a stack, with the address of what it
// made (null when nothing was made, so that the nesting of the text and
// the stack stay in step) and the names of the views opened inside it.
// Numbers from the text are held to the screen before they become
// requests, so that no entry asks for a window larger than the screen.
class DOCK_BaseReader : public FRD_WindowReader
{
public:
    DOCK_BaseReader();
    explicit DOCK_BaseReader(const MSG_Address &window);
    ~DOCK_BaseReader() override;

    DOCK_BaseReader(const DOCK_BaseReader &) = delete;
    DOCK_BaseReader &operator=(const DOCK_BaseReader &) = delete;

    // name = type ( x, y, w, h [, screen] ); w or h 0 or less: the window
    // manager's default place and size.
    virtual void openWindow(const char *name, const char *type, int x, int y, int w, int h,
                            int screen);
    // name = type ( side of view, ratio )
    virtual void openRelativeView(const char *name, const char *type, const char *side,
                                  const char *view, float ratio);
    // name = type
    virtual void openView(const char *name, const char *type);
    virtual void endWindowEntry();
    virtual void endAreaEntry();
    // name = type ( side, layer )
    virtual void openToolBar(const char *name, const char *type, const char *side, int layer);
    // name = type ( side, a, b [, state] )
    virtual void openToolArea(const char *name, const char *type, const char *side, int a,
                              int b, bool shuttered);
    // key: values ;
    virtual void setValue(const char *key, const std::vector<std::string> &values);
    // False for a version newer than the program's.
    virtual bool setVersion(const FRD_Version &version);

    const FRD_Version &getVersion() const { return myVersion; }
    int getDepth() const { return int(myStack.size()); }

    // What the grammar calls; each hands on to the operation above.
    void createView(const char *name, const char *type, int a, int b, int c, int d,
                    int e) override;
    void createDockedView(const char *name, const char *type, const char *side,
                          const char *view, float fraction) override;
    void createPlainView(const char *name, const char *type) override;
    void endView() override;
    void endBar() override;
    void createToolBar(const char *name, const char *type, const char *side, int n) override;
    void createToolArea(const char *name, const char *type, const char *side, int a, int b,
                        bool shutter) override;
    void setState(const char *name, const FRD_Value &words) override;
    bool checkVersion(const FRD_Version &version) override;
    // An entry that made nothing (its type is not there) and a statement
    // the grammar could not read are kept as their text, with the names of
    // the entries around them; inside a kept entry nothing more is.
    void endStatementText(size_t begin, size_t end) override;
    void keepStatementText(size_t begin, size_t end) override;
    void lostText(int line) override;

    // Replies sent back to the reader are dropped.
    MSG_Message *handleMessage(MSG_Message *msg);

    // The highest layer a layout may ask for.
    static constexpr int theMaxLayer = 64;
    // How much of a window a layout must leave on the screen.
    static constexpr int theMinVisible = 16;

protected:
    // The address of the innermost open element; null when the stack is
    // empty or that element made nothing.
    MSG_Address topAddress() const;

private:
    struct Element
    {
        MSG_Address address;
        std::map<std::string, MSG_Address> views;
    };

    void push(const MSG_Address &address, bool notify);
    // The window a nested entry goes into: the innermost element's; false,
    // after pushing a null element, when that element made nothing.
    bool nestedParent(MSG_Address &parent);
    void pop(bool notify);
    // Sends the request (the reader keeps it) and gives the one window its
    // reply names; null when the reply names none or several.
    MSG_Address ask(UI_WindowActionOpen &request, const MSG_Address &to);
    // Sends a view's open request, records the view under its name in the
    // innermost element and pushes its element.
    void openNamedView(UI_WindowActionOpen &open, const MSG_Address &parent, const char *name);
    void closeChildren(const MSG_Address &window);
    void beginUpdate(const MSG_Address &address);
    void endUpdate(const MSG_Address &address);
    // The size of the screen the top element lies on (or of the default
    // screen); the window manager's limit without a display.
    void screenSize(int screen, int &width, int &height) const;
    int screenOf(const MSG_Address &address) const;

    // The names of the open entries, and of the statement being read;
    // the entry that made nothing, as the count of names up to it, or 0.
    void opened(const char *name, size_t depth);
    void closed();
    std::string scanned(size_t begin, size_t end) const;
    std::vector<std::string> myNames;
    size_t myRefused = 0;

    std::vector<Element> myStack;
    std::vector<std::deque<MSG_Address>> myScreens;
    FRD_Version myVersion;
    MSG_OwnedInterface<DOCK_BaseReader> myInterface;
};

#endif
