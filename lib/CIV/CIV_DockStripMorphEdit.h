#ifndef CIV_DockStripMorphEdit_h
#define CIV_DockStripMorphEdit_h

#include "CIV_DockStripFigureEdit.h"

// The "Morph Edit" strip: the figure strip's mode groups without the
// outline colours, a Connect group for the morph modes 7 and 8, and the
// View toggles of what the morph overlay shows ("morph_view_mode": 1
// source, 2 target, 4 boundary shapes, 8 connections).
class CIV_DockStripMorphEdit : public CIV_DockStripFigureEdit
{
public:
    CIV_DockStripMorphEdit(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CIV_DockStripMorphEdit() override;

    void updateFromState() override;

    UI_Value *getConnectValue() const { return myConnect; }
    UI_Value *getViewMaskValue() const { return myViewMask; }

private:
    void onConnect(UI_Event *event);
    void onViewMask(UI_Event *event);

    UI_Value *myConnect;
    UI_Value *myViewMask;
};

#endif
