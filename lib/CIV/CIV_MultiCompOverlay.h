#ifndef CIV_MultiCompOverlay_h
#define CIV_MultiCompOverlay_h

#include "CIV_CopOverlay.h"

class CIV_MultiCompObject;
class OP_NotifyParmFlag;
class PRM_Id;
class UI_Object;

// The overlay of a "multicomp" node: one set of transform handles per
// layer of "inputlist", in layer order. Layers added, removed or moved
// rebuild the sets; showing or hiding a layer only adds or takes away its
// set; locking or unlocking one changes whether it can be grabbed.
class CIV_MultiCompOverlay : public CIV_CopOverlay
{
public:
    CIV_MultiCompOverlay(IV_State *state, const IV_OverlayCreator *creator);
    ~CIV_MultiCompOverlay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void nodeChanged() override;

    void addLayer(const PRM_Id &group);
    const std::vector<CIV_MultiCompObject *> &getObjects() const { return myObjects; }

    static bool registerOverlay();
    static void unregisterOverlay();
    static IV_OverlayCreator *getOverlayCreator();
    static IV_Overlay *createOverlay(UI_Object *dock, IV_State *state, const char *name);

private:
    void clearObjects();
    bool isChild(const UI_Feel *feel) const;
    void onListChange(const OP_Notify &note);
    bool onFlag(const OP_NotifyParmFlag &note);
    static const MSG_Handlers<CIV_MultiCompOverlay> theHandlers;

    std::vector<CIV_MultiCompObject *> myObjects;
};

#endif
