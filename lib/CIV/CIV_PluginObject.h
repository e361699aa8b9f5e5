#ifndef CIV_PluginObject_h
#define CIV_PluginObject_h

#include "IV_PluginObject.h"
#include "MSG_Address.h"

#include <functional>
#include <memory>
#include <vector>

class CIV_DockPluginOp;
class CIV_State;
class CIV_UndoBloc;
class OP_Node;

// The object of a node overlay plug-in: bound to the node of the viewer's
// current buffer (re-read on every change), it calls the plug-in only while
// a node is bound, with the node's evaluation context, the object's image
// operation and the overlay context current. While some viewer buffer is
// in continuous update, a press opens one "plugin" undo bloc on the node
// that the release closes, and the drags between them tell the plug-in so.
class CIV_PluginObject : public IV_PluginObject
{
public:
    CIV_PluginObject(UI_Object *dock, IV_State *state, const IV_OverlayCreator *creator,
                     const char *name);
    ~CIV_PluginObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void handleChanged() override;
    void sizeChanged() override;
    void viewChanged() override;
    // A CIV_OverlayContext, or null when the dock is no compositing viewer.
    IV_OverlayContext *createContext() const override;

    OP_Node *getNode() const;
    bool isBlocOpen() const { return myBloc != nullptr; }
    CIV_State *getCivState() const;
    CIV_DockPluginOp *getOp() const { return myOp.get(); }
    // The placement numbers of the plug-in's registered toolbar strips.
    const std::vector<int> &getToolbarKeys() const { return myKeys; }
    void beginBloc(const char *label, bool sendNow);
    void endBloc(bool sendNow);

protected:
    int dragValue() const override { return isBlocOpen() ? 1 : 0; }

private:
    void bindNode();
    // Runs the plug-in call with the node's context and the op current;
    // nothing without a bound node.
    void frame(const std::function<void()> &fn);
    void onCivNotify(const class CIV_Notify &note);

    static const MSG_Handlers<CIV_PluginObject> theHandlers;
    MSG_Address myNode;
    std::vector<int> myKeys;
    std::unique_ptr<CIV_UndoBloc> myBloc;
    std::unique_ptr<CIV_DockPluginOp> myOp;
};

#endif
