#ifndef CE_AnimCurve_h
#define CE_AnimCurve_h

#include "CE_PointCurveFeel.h"
#include "FC_AnimCurve.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "UT_CharString.h"

#include <cstdint>
#include <vector>

class CE_State;
class COPUI_Environment;
class COPUI_Notify;
class OP_Node;
class OP_Notify;
class PJ_Notify;
class PJ_Project;
class SI_Button;
class SI_MenuStrip;
class UI_Action;
class UI_ActionSelectMenu;
class UI_MenuPopper;

// The curve feel of a curve-valued parameter outside parameter mode: the
// curve that the parameter's animated curve gives at the project's current
// frame, shown and edited as a plain curve of points over the curve's own
// input (nothing is rounded to whole frames). Every edit is stored back
// into the animated curve at the current frame (as a key there, or as the
// constant of an unanimated curve) and sent as one "setparmanimcurve".
// Edits of several steps nest through the change depth, so that each sends
// once at its end.
class CE_AnimCurve : public CE_PointCurveFeel
{
public:
    // Listens to the environment, whose project gives the current frame.
    CE_AnimCurve(COPUI_Environment *environment, CE_State *state, int colorIndex);
    ~CE_AnimCurve() override;

    // Loads the animated curve and builds the shown curve at the current
    // frame.
    void reloadFromNode() override;
    // The animated curve's value at the current frame as the shown curve;
    // the selection keeps the flags of points that still exist.
    void rebuildShownCurve();
    // Stores the shown curve at the current frame by the auto-key rule,
    // then commits; the drag copy becomes the shown curve.
    void storeCurveAtTime();
    // A point at x (not rounded) in the shown curve and in the curve of
    // the animated curve's key at (or nearest to) the current frame; it
    // becomes the only selected point. Its index, or -1 without a project.
    int insertKeyAt(float x);
    // Changes a segment's kind through the animated curve.
    void setSegmentKind(int index, int kind);

    void beginChange() override;
    // Sends the animated curve when the outermost change ends.
    void commitChange() override;
    void moveSelected(float dtime, float dvalue) override;
    void commitIfSelected() override;
    // A curve of a curve file replaces the shown curve, which is stored at
    // the current frame; what the reading reports is dropped.
    bool setFromText(const char *line) override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;

    const FC_AnimCurve &getAnimCurve() const { return myAnimCurve; }
    const FC_Curve &getShownCurve() const { return myCurve; }
    int getChangeDepth() const { return myChangeDepth; }
    bool isMenuEntryEnabled(const char *label) const;
    // How often the shown curve was built.
    int getBuildCount() const { return myBuildCount; }

protected:
    int insertPressedKey(float frame) override;
    // The animated curve loses the point too.
    void keyRemoved(unsigned index) override;
    // The shown curve is stored at the current frame by the auto-key rule.
    void storeEdit() override;

private:
    PJ_Project *getProject() const;
    // Packs the shown curve into the animated curve at the current frame:
    // with keys (or forced) as a key there, else as the constant. False
    // when it does not pack or there is no project.
    bool setValueAtFrame(bool asKey);

    bool onSelectMenu(const UI_ActionSelectMenu &action);
    // The segment menu's choices, a row of the value names each
    // (theSegmentKinds), Kind the interpolation the row's name names.
    template <int Kind>
    void onSegmentKind(const UI_ActionSelectMenu &)
    {
        setMenuSegmentKind(Kind);
    }
    void setMenuSegmentKind(int kind);
    static const MSG_Handlers<CE_AnimCurve> theSegmentKinds;
    void onNodeChanged(const OP_Notify &notify);
    void onCurrentSample(const PJ_Notify &notify);
    void onEnvironmentClose(const COPUI_Notify &notify);
    static const MSG_Handlers<CE_AnimCurve> theHandlers;

    COPUI_Environment *myEnvironment;
    FC_AnimCurve myAnimCurve;
    int myChangeDepth = 0;
    int myBuildCount = 0;
};

#endif
