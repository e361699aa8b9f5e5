#ifndef UI_Proxy_h
#define UI_Proxy_h

#include "UI_Container.h"

// A container that stands in for one replaceable child container: it holds
// the child as its only child and passes the container interface, names
// and paths on to it, so that code adding, finding or naming children of
// the proxy works on the wrapped container. Its own layout, hit test and
// drawing are those of an ordinary container over its own child list. A
// proxy adds no level to paths, and makes no window of its own.
class UI_Proxy : public UI_Container
{
public:
    // Adds the child, when given, as the only child.
    UI_Proxy(UI_Feel *child, UI_Layout *layout, LO_Look *look, int width, int height);
    ~UI_Proxy() override;

    UI_Feel *getChild() const { return myChild; }
    // Takes the old child out of the list without deleting it; adds the
    // new one when add is set.
    void setChild(UI_Feel *child, bool add);
    // While forwarding is off the container operations act on the proxy's
    // own child list (subclasses that arrange children beside the wrapped
    // one switch it off around that work).
    void setForwarding(bool on) { myForwarding = on; }
    bool isForwarding() const { return myForwarding; }

    bool getInterfaceName(UT_CharString &out) const override;
    bool findInterfaceChild(const MSG_WordList &path, MSG_Address &out) override;
    void interestDeleted(UI_Object *deleted) override;
    bool getName(UT_CharString &out) const override;
    bool getPath(UT_CharString &out, bool full) const override;
    void layout() override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void createWindow() override {}
    void draw(RE_Render &r) override;

    void setLayout(UI_Layout *layout) override;
    UI_Layout *getLayout() const override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    bool hasChild(const UI_Feel *feel) const override;
    UI_Feel *getChild(int index) const override;
    UI_Feel *findChildByAddress(const MSG_Address &address) const override;
    bool findChildIndex(const UI_Feel *feel, int &index) const override;
    int getNumChildren() const override;
    void setName(const char *name) override;
    void drawChildren(RE_Render &r) override;

private:
    // The wrapped container while forwarding is on; null otherwise.
    UI_Container *target() const;

    UI_Feel *myChild = nullptr;
    bool myForwarding = true;
};

#endif
