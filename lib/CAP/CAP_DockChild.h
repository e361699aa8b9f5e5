#ifndef CAP_DockChild_h
#define CAP_DockChild_h

#include "DOCK_Child.h"

#include <cstdint>

class COPUI_Environment;

// The base of the shell's strips and views: a dock child whose contents
// may be a whole editor dock. Writing the contents' layout writes that
// dock's children.
class CAP_DockChild : public DOCK_Child
{
public:
    CAP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                  UI_Feel *contents);
    ~CAP_DockChild() override;

    // The contents' children when the contents is a dock; nothing (true)
    // otherwise.
    bool saveContentsLayout(int indent, UT_CharString &out, int flags);

    // The environment of the dock when it is a main window, else null.
    static COPUI_Environment *environmentOf(DOCK_Dock *dock);

    // Makes the creator once; false when it cannot be made.
    static bool startCreator(DOCK_ChildCreator *&creator, const char *label, const char *tag,
                             int kind, int index, uint32_t flags,
                             DOCK_ChildCreator::CreateFunc create);
    static void stopCreator(DOCK_ChildCreator *&creator);
};

#endif
