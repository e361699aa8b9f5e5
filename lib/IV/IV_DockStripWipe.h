#ifndef IV_DockStripWipe_h
#define IV_DockStripWipe_h

#include "IV_DockChild.h"
#include "MSG_Handlers.h"

#include <string>

class IV_Notify;
class IV_WipeButton;
class IV_WipeSelect;
class SI_Container;
class SI_Label;
class SI_Slider;
class UI_Event;
class UI_Value;

// The viewer's wipe strip ("Wipe Viewer Controls"): the wipe position
// between the front (0) and reference (1) buffers as a slider with "F"
// and "R" press-and-hold buttons, and the names of both buffers at its
// ends. The strip is enabled only while both buffers have a converted
// image; the slider, in addition, only for a wipe type other than region
// and none.
class IV_DockStripWipe : public IV_DockChild
{
public:
    IV_DockStripWipe(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~IV_DockStripWipe() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void updateChildBar() override;

    UI_Value *getWipeValue() const { return myWipe; }
    SI_Container *getRow() const { return myRow; }
    SI_Slider *getSlider() const { return mySlider; }
    IV_WipeSelect *getTypeSelect() const { return myTypeSelect; }
    SI_Label *getFrontLabel() const { return myFrontLabel; }
    SI_Label *getReferenceLabel() const { return myReferenceLabel; }
    IV_WipeButton *getFrontButton() const { return myFrontButton; }
    IV_WipeButton *getReferenceButton() const { return myReferenceButton; }
    // The names the labels show.
    const char *getFrontName() const { return myNames[0].c_str(); }
    const char *getReferenceName() const { return myNames[1].c_str(); }

    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

private:
    void updateEnable();
    void updateNames();
    void onConvertedImage(const IV_Notify &notice);
    void onWipeType(const IV_Notify &notice);
    void onBufferName(const IV_Notify &notice);
    void onWipeValue(const IV_Notify &notice);
    void wipeChanged(UI_Event *event);
    static const MSG_Handlers<IV_DockStripWipe> theHandlers;

    SI_Container *myRow = nullptr;
    IV_WipeSelect *myTypeSelect = nullptr;
    SI_Slider *mySlider = nullptr;
    SI_Label *myFrontLabel = nullptr;
    SI_Label *myReferenceLabel = nullptr;
    IV_WipeButton *myFrontButton = nullptr;
    IV_WipeButton *myReferenceButton = nullptr;
    UI_Value *myWipe;
    std::string myNames[2];
    bool mySyncing = false;
};

#endif
