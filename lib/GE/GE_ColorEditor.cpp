/*
 * Carries a colour both ways between a four-component vector, shown by a child editor, and the
 * state's selected key. State notices lead to showKey, which fills the vector; edits of the vector
 * lead to colorChanged, which writes the key and informs the state. Two guards stop the loop:
 * showKey's announcements carry this object as their source, and myShowing is set while
 * colorChanged informs the state.
 */
#include "GE_ColorEditor.h"

#include "GE_State.h"
#include "SI_ColorEditor.h"
#include "SI_Notify.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Vector.h"

#include <algorithm>
#include <vector>

typedef MSG_Handlers<GE_ColorEditor> Handlers;

const MSG_Handlers<GE_ColorEditor> GE_ColorEditor::theHandlers = {
    Handlers::on<&GE_ColorEditor::onStateChanged>(SI_Notify::getTable(),
                                                  SI_Notify::STATE_CHANGED),
    Handlers::on<&GE_ColorEditor::onStateDeleted>(SI_Notify::getTable(),
                                                  SI_Notify::STATE_DELETED),
};

GE_ColorEditor::GE_ColorEditor()
    : SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false)),
      myVector(new UI_Vector(4, false)), myEditor(new SI_ColorEditor(true, false, false))
{
    myEditor->setValue(myVector);
    addChild(myEditor);
    myVector->addInterest(this, static_cast<UI_EventMethod>(&GE_ColorEditor::colorChanged));
    myEditor->setEnabled(false);
}

GE_ColorEditor::~GE_ColorEditor()
{
    if (myState)
        myState->removeListener(getAddress());
    myEditor->setValue(nullptr);
    // The editor goes with the children, before the value it showed.
    removeAllChildren();
    myEditor = nullptr;
    delete myVector;
}

MSG_Message *
GE_ColorEditor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
GE_ColorEditor::setState(GE_State *state)
{
    if (myState)
        myState->removeListener(getAddress());
    myState = state;
    if (myState)
        myState->addListener(getAddress());
    showKey();
}

void
GE_ColorEditor::showKey()
{
    const bool single = myState && myState->hasSingleKey();
    myEditor->setEnabled(single);
    float color[4];
    // Without a single key or a readable colour the vector keeps its last values.
    if (!single || !myState->getKeyColor(myState->getFirst(), color))
        return;
    // Announced from here: the editor's own interest ignores it.
    std::vector<float> values(size_t(myVector->getSize()));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = color[std::min<size_t>(i, 3)];
    myVector->setFloatVector(values);
    myVector->changed(this, 1);
}

void
GE_ColorEditor::colorChanged(UI_Event *event)
{
    if (myShowing || !myState || !myState->hasSingleKey())
        return;
    if (event && event->getSource() == this)
        return;
    const int n = myVector->getSize();
    float color[4];
    // A shorter vector repeats its last element: with three, color[3] is element 2; an empty one
    // gives zeros.
    for (int i = 0; i < 4; ++i)
        color[i] = n > 0 ? myVector->getElement(std::min(i, n - 1))->getFloat() : 0.0f;
    myState->setKeyColor(myState->getFirst(), color);
    // A missing event counts as reason 1, the end of a change.
    const int reason = event ? event->getReason() : 1;
    myShowing = true;
    if (myState->isLiveUpdate())
    {
        // Reason 3 opens the change before the first send, so that send falls inside it; reason 1
        // closes it after the last.
        if (reason == 3)
            myState->beginChange();
        // Reason 5 recolours the key and tells the listeners, but sends nothing to the node.
        if (reason != 5)
            myState->sendGradient();
        if (reason == 1 && myState->isChanging())
            myState->endChange();
        myState->notifyChanged();
    }
    else if (reason == 1)
    {
        myState->sendGradient();
        myState->notifyChanged();
    }
    else
        // The ramp follows the colour here; the node hears at the end.
        myState->notifyChanged();
    myShowing = false;
}

void
GE_ColorEditor::onStateChanged(const SI_Notify &)
{
    // During colorChanged the vector already holds the user's values; showing the key would write
    // over them.
    if (!myShowing)
        showKey();
}

void
GE_ColorEditor::onStateDeleted(const SI_Notify &)
{
    myState = nullptr;
    myEditor->setEnabled(false);
}
