#ifndef CIV_GrainOverlay_h
#define CIV_GrainOverlay_h

#include "CIV_CopOverlay.h"
#include "CIV_GrainFit.h"

#include <vector>

class EXEC_Notify;
class IM_GrainStats;
class IM_Region;
class IV_Notify;
class IV_OverlayCreator;

// The grain node's overlay: boxes drawn over even areas of the image of
// the node's second input, and their analysis. "  Analyze  " (the value
// "grain_compute") measures the grain inside every box on the executioner
// and writes the grain parameters fitted to the measurements into the node
// in one undo step. The strip drives it through four values of the
// viewer's value table; "grain_status" tells the strip how the last
// analysis went.
//
// Boxes are clipped to the image before they are measured (empty ones are
// dropped), and nothing is written unless every channel varies and every
// parameter is a finite number.
class CIV_GrainOverlay : public CIV_CopOverlay
{
public:
    struct Box
    {
        float x, y, w, h;
    };

    static bool createCreator();
    static IV_OverlayCreator *getCreator();
    static void destroyCreator();
    static IV_Overlay *create(UI_Object *dock, IV_State *state, const char *name);

    explicit CIV_GrainOverlay(IV_State *state);
    // Removes the values and drops a pending analysis.
    ~CIV_GrainOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Covers the canvas it joins, whose layout may already be done.
    void setParent(UI_Feel *parent) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;

    const std::vector<Box> &getBoxes() const { return myBoxes; }
    void addBox(const Box &box);
    bool isPending() const { return !myPending.empty(); }
    // Starts an analysis; false when none could start.
    bool analyze();
    // The pixel region of a box on an image of the size, clipped to it.
    static IM_Region boxRegion(const Box &box, int width, int height);

    static const char *const theKeys[4];
    static const char *const theStatusKey;

private:
    static const MSG_Handlers<CIV_GrainOverlay> theHandlers;
    void onValues(const IV_Notify &note);
    bool endsAnalysis(const EXEC_Notify &note) const;
    void onAllDone(const EXEC_Notify &note);
    void onError(const EXEC_Notify &note);
    void onUserAbort(const EXEC_Notify &note);
    // Drops the analysis and shows the status.
    void abandon(const char *status);
    // Tells the viewer's strips that the values changed.
    void showValues();
    void finish();
    void write(const CIV_GrainFit::Parameters &parms);
    void dropPending();
    void countBoxes();
    void setStatus(const char *text);
    bool showsSecondInput() const;
    void pointer(const RE_Event &event, float &x, float &y) const;

    bool myDrawing = false;
    float myPress[2] = {0.0f, 0.0f};
    float myCurrent[2] = {0.0f, 0.0f};
    std::vector<Box> myBoxes;
    std::vector<IM_GrainStats *> myPending;
    int myRequest = -1;
};

#endif
