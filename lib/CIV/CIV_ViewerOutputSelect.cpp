/*
 * Keeps a drop-down in step with the source that one viewer buffer shows, and carries the user's
 * choice back to the viewer state. Construction, notices and state changes lead to update, which
 * finds the shown node, hands its address to the menu and selects the position worked out from the
 * state's source kind and index. itemChosen goes the other way: it turns a position into kind and
 * index, stores them and has the image generator update. Both directions start from shownNode, so
 * a position is read and written against the same node.
 */
#include "CIV_ViewerOutputSelect.h"

#include "CIV_State.h"
#include "CIV_ViewerOutputMenu.h"
#include "COPUI_ImgSource.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "OP_Node.h"

namespace {

// The node the buffer shows through its generator's source.
OP_Node *
shownNode(IV_State *state, int buffer)
{
    // A COPUI_ImgSource decides the answer even when its node is null; the state's own buffer node
    // is used just when the generator or such a source is absent. A null state passes through both
    // casts and gives null.
    IS_ImgGenerator *generator = state ? state->getImageGenerator(buffer) : nullptr;
    auto *source = generator ? dynamic_cast<COPUI_ImgSource *>(generator->getSource()) : nullptr;
    if (source)
        return source->getNode();
    auto *civ = dynamic_cast<CIV_State *>(state);
    return civ ? civ->getBufferNode(buffer) : nullptr;
}

} // namespace

using CIV_ViewerOutputSelectHandlers = MSG_Handlers<CIV_ViewerOutputSelect>;

// The buffer's source, converter, generator and viewed channel; its images
// and error leave the menu as it is.
const CIV_ViewerOutputSelectHandlers CIV_ViewerOutputSelect::theHandlers = {
    CIV_ViewerOutputSelectHandlers::on<&CIV_ViewerOutputSelect::onBufferSource>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED, IV_Notify::CONVERTER_CHANGED),
    CIV_ViewerOutputSelectHandlers::on<&CIV_ViewerOutputSelect::onNewSource>(
        IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    CIV_ViewerOutputSelectHandlers::on<&CIV_ViewerOutputSelect::onBufferSource>(
        IV_Notify::getTable(), IV_Notify::NEW_CONVERTER, IV_Notify::IMAGE_GENERATOR),
    CIV_ViewerOutputSelectHandlers::on<&CIV_ViewerOutputSelect::onBufferSource>(
        IV_Notify::getTable(), IV_Notify::VIEW_CHANNEL),
};

CIV_ViewerOutputSelect::CIV_ViewerOutputSelect(int buffer, IV_State *state,
                                               UI_Value *widthGroup)
    : IV_StateSelect(state, new CIV_ViewerOutputMenu(state), "Source", "Source Select",
                     widthGroup),
      myBuffer(buffer)
{
    update();
}

CIV_ViewerOutputSelect::~CIV_ViewerOutputSelect() = default;

MSG_Message *
CIV_ViewerOutputSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

CIV_State *
CIV_ViewerOutputSelect::getCivState() const
{
    return dynamic_cast<CIV_State *>(getState());
}

void
CIV_ViewerOutputSelect::update()
{
    // With another kind of menu or state the casts give null, and the display stays as it was.
    auto *menu = dynamic_cast<CIV_ViewerOutputMenu *>(getMenu());
    CIV_State *state = getCivState();
    if (!menu || !state)
        return;
    OP_Node *node = shownNode(state, myBuffer);
    // Without a node the menu gets an empty address and position 0 is shown.
    int position = 0;
    if (node)
    {
        menu->setNode(node->getAddress());
        position = CIV_State::sourcePosition(node, state->getViewerSourceKind(myBuffer),
                                             state->getViewerSourceIndex(myBuffer));
    }
    else
        menu->setNode(MSG_Address());
    showItem(position);
}

void
CIV_ViewerOutputSelect::onBufferSource(const IV_Notify &)
{
    update();
}

void
CIV_ViewerOutputSelect::onNewSource(const IV_Notify &)
{
    redraw();
    update();
}

void
CIV_ViewerOutputSelect::stateNotified()
{
    update();
}

void
CIV_ViewerOutputSelect::itemChosen(int item)
{
    CIV_State *state = getCivState();
    OP_Node *node = shownNode(state, myBuffer);
    // A node with no sources has no position to convert, so the choice is dropped before
    // sourceFromPosition is asked.
    if (!state || !node || CIV_State::sourceCount(node) == 0)
        return;
    int kind = 0, index = 0;
    CIV_State::sourceFromPosition(node, item, kind, index);
    // Choosing the source already shown ends here, so it neither stores a new choice nor makes the
    // generator update.
    if (kind == state->getViewerSourceKind(myBuffer) &&
        index == state->getViewerSourceIndex(myBuffer))
        return;
    state->setViewerSource(kind, index, true, true, myBuffer);
    if (IS_ImgGenerator *generator = state->getImageGenerator(myBuffer))
        generator->update();
}
