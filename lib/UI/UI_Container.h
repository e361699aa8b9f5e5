#ifndef UI_Container_h
#define UI_Container_h

#include "LO_CompositeSource.h"
#include "UI_Feel.h"
#include "UT_CharString.h"

#include <vector>

class UI_Layout;

// The feel that holds other feels. It owns its children, in an order that
// counts everywhere: they are drawn first to last (a later child is on
// top), hit tests go from the last to the first, and the search for the
// next keyboard-entry feel follows the order. An optional layout object
// arranges them. Geometry, state and window creation pass down the tree;
// the pointer and key events of the container's own window are routed to
// the right descendant, with enter and leave made up as the pointer moves
// from one child to another.
//
// A named container is reachable by path ("/a/b"); a path stops at the
// first unnamed ancestor.
class UI_Container : public UI_Feel, public LO_CompositeSource
{
public:
    UI_Container(UI_Layout *layout, LO_Look *look, int width, int height);
    // Deletes the children, forgets the container's located feel and
    // deletes the layout.
    ~UI_Container() override;

    // Routes the events of its own window; removes and deletes a child that
    // asks with "delete_me".
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The path.
    bool getInterfaceName(UT_CharString &out) const override;
    bool findInterfaceChild(const MSG_WordList &path, MSG_Address &out) override;
    // A deleted child leaves the list (without being deleted again).
    void interestDeleted(UI_Object *deleted) override;
    bool getName(UT_CharString &out) const override;
    bool getPath(UT_CharString &out, bool full) const override;
    void setPosition(int x, int y) override;
    void setSize(int width, int height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void placeWindow() override;
    void raiseWindow() override;
    void lowerWindow() override;
    void invalidatePlacement() override;
    // Its own and every child's.
    bool offsetPlacement(int dx, int dy) override;
    // A child placed while the container is not tells the parent that the
    // container holds a placement again.
    void childPlaced(UI_Feel *child) override;
    void refreshNow(UI_RefreshMode mode) override;
    void setEnabled(bool on) override;
    void setLayoutValid(bool on) override;
    void setParent(UI_Feel *parent) override;
    UI_Feel *findNextFeel(UI_Feel *from) override;
    UI_Feel *findPreviousFeel(UI_Feel *from) override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void place(bool useParentTransform) override;
    void placeTransformed(const UT_Matrix3 &m) override;
    void createWindow() override;
    void deleteWindow() override;
    void attachWindow() override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    void open() override;
    void close() override;
    void redraw(bool withSubWindows, bool fromParent) override;
    void redrawWindows() override;

    // Deletes the old layout (unless it is the same) and takes the new one.
    virtual void setLayout(UI_Layout *layout);
    virtual UI_Layout *getLayout() const;
    // Appends; a feel of another container moves here. False when the
    // list cannot grow.
    virtual bool addChild(UI_Feel *feel);
    // Inserts before position index; at the count it appends.
    virtual bool insertChild(int index, UI_Feel *feel);
    // Takes the feel out without deleting it; false when it is no child.
    virtual bool removeChild(UI_Feel *feel);
    virtual bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry);
    // Detaches and deletes every child.
    virtual void removeAllChildren();
    virtual bool hasChild(const UI_Feel *feel) const;
    // Null out of range.
    virtual UI_Feel *getChild(int index) const;
    virtual UI_Feel *findChildByAddress(const MSG_Address &address) const;
    virtual bool findChildIndex(const UI_Feel *feel, int &index) const;
    virtual int getNumChildren() const;
    virtual void setName(const char *name);
    // The path below the container among its children.
    virtual bool findChildByPath(const MSG_WordList &components, MSG_Address &out);
    // The rectangle hit test among the children, the last first.
    virtual UI_Feel *findChildAt(RE_Event &event, int &detail);
    // Draws the children only.
    virtual void drawChildren(RE_Render &r);
    // Recomputes hasPickChildren and drawOverChildren from the children.
    virtual void updateChildFlags();

    const std::vector<UI_Feel *> &getChildren() const { return myChildren; }
    std::vector<UI_Feel *> &getChildren() { return myChildren; }

    // What a composite look reads of the container.
    int getCompositeChildCount() override { return getNumChildren(); }
    bool getCompositeChildRect(int index, int &x, int &y, int &width, int &height) override;
    Arrangement getCompositeArrangement(int &border, int &spacing, int &wrap) override;

    // The feel the pointer was last routed to through the container; null
    // when none or when that feel is gone.
    UI_Feel *getLocatedFeel() const;

protected:
    // The children a drawing within clip (in placed coordinates) looks at,
    // in their order: every one here; a container of thousands hands back
    // fewer, as long as none left out touches the clip.
    virtual const std::vector<UI_Feel *> &childrenToDraw(const RE_Rect &clip);

private:
    bool adopt(int index, UI_Feel *feel);
    void placeChildren();
    // findNextFeel (forward) and findPreviousFeel.
    UI_Feel *searchEntry(UI_Feel *from, bool forward);
    bool hasLocatedEntry() const;
    // The child pass of draw and drawChildren.
    void drawChildPass(RE_Render &r, bool pushClips);

    // Event routing.
    bool routesEvent(const RE_Event &event) const;
    // The rows of the routed kinds: an event of another window goes on to
    // the feel's own handling.
    MSG_Message *onRoutedPointer(RE_Event *event);
    MSG_Message *onRoutedLeave(RE_Event *event);
    MSG_Message *onRoutedKey(RE_Event *event);
    MSG_Message *routePointer(RE_Event &event);
    MSG_Message *routeLeave(RE_Event &event);
    MSG_Message *routeKey(RE_Event &event);
    // Hands a copy (sender the container, in the target's coordinates) to
    // the target; its reply.
    MSG_Message *deliver(UI_Feel *target, const RE_Event &event, bool setWindow, int type,
                         int detail);
    // The detail of a grab or lock target that is itself pick-rendered.
    int targetDetail(UI_Feel *target, RE_Event &event);
    // The located feel's leave and the found feel's enter as the pointer
    // moves onto found.
    void crossTo(UI_Feel *found, const RE_Event &event, int detail);
    void setLocatedFeel(const UI_Feel *feel);
    void forgetLocatedFeel();

    void onDeleteMe(const class UI_Action &action);
    static const MSG_Handlers<UI_Container> theHandlers;

    std::vector<UI_Feel *> myChildren;
    UI_Layout *myLayout = nullptr;
    UT_CharString myName;
};

#endif
