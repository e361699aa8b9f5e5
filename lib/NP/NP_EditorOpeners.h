#ifndef NP_EditorOpeners_h
#define NP_EditorOpeners_h

class OP_Node;
class UI_Object;
class UI_Value;

// The editor windows the panels' editor slots open: the extra-parameter
// editor and the group input/output editor on a group, bound to the slot's open value and
// opened; and raising an open one.
UI_Object *NPopenExtraParmsEditor(OP_Node *node, UI_Value *openValue, int screen);
UI_Object *NPopenGroupIOEditor(OP_Node *node, UI_Value *openValue, int screen);
void NPraiseEditor(UI_Object *window);

#endif
