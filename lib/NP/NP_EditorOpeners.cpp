/*
 * Creates an editor window, ties it to the open value and the node, and only then opens it.
 * NP_EditorSlot installs these functions, and its NP_EditorWindow entry takes over the window
 * returned.
 */
#include "NP_EditorOpeners.h"

#include "EGIO_Editor.h"
#include "EPLE_Editor.h"
#include "UI_TopLevelWindow.h"

UI_Object *
NPopenExtraParmsEditor(OP_Node *node, UI_Value *openValue, int screen)
{
    auto *editor = new EPLE_Editor(screen);
    editor->setValue(openValue);
    editor->setNode(node);
    editor->open();
    return editor;
}

UI_Object *
NPopenGroupIOEditor(OP_Node *node, UI_Value *openValue, int screen)
{
    auto *editor = new EGIO_Editor(screen);
    editor->setValue(openValue);
    editor->setNode(node);
    editor->open();
    return editor;
}

void
NPraiseEditor(UI_Object *window)
{
    // An object that is no top-level window is ignored.
    if (auto *top = dynamic_cast<UI_TopLevelWindow *>(window))
        top->open();
}
