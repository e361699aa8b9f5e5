/*
 * Declares the clip editor's view, which overrides the title menu and leaves messages, title text
 * and pin to its base class.
 */
#ifndef CAP_DockViewTimeline_h
#define CAP_DockViewTimeline_h

#include "CAP_DockChildOf.h"

class SI_Notify;

// The clip editor as a view of the main window.
class CAP_DockViewTimeline : public CAP_DockChildOf<CAP_DockViewTimeline>
{
public:
    CAP_DockViewTimeline(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, UI_Feel *contents);
    ~CAP_DockViewTimeline() override;

    static bool start();

    // Returns null when the contents is not a TL_Dock.
    SI_MenuStrip *createTitleMenu() override;

private:
    static DOCK_Child *create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                              bool restoring);

};

#endif
