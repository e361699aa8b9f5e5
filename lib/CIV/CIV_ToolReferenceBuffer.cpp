/*
 * Builds the tool for buffer 1 and lights its update button while the buffer's image generator has
 * pending changes. The constructor builds the controls once, and from then on notices drive
 * refreshIndicator(). Most of those notices continue to the shared buffer tool, where the display
 * converter may choose again.
 */
#include "CIV_ToolReferenceBuffer.h"

#include "CIV_AutoUpdateSelect.h"
#include "CIV_Notify.h"
#include "CIV_ViewerOutputSelect.h"
#include "CMD_Manager.h"
#include "IS_ImgGenerator.h"
#include "IV_ChannelSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_InsetButton.h"

CIV_ToolReferenceBuffer::CIV_ToolReferenceBuffer(IV_ToolCreator *creator, IV_State *state)
    : CIV_ToolBuffer(creator, state, 1, "reference_conversion_expanded")
{
    buildContents();
}

CIV_ToolReferenceBuffer::~CIV_ToolReferenceBuffer() = default;

IV_Tool *
CIV_ToolReferenceBuffer::create(IV_ToolCreator *creator, IV_State *state)
{
    return new CIV_ToolReferenceBuffer(creator, state);
}

void
CIV_ToolReferenceBuffer::buildContents()
{
    // The channel menu is created first and marks the contents as built.
    if (myChannel)
        return;
    myChannel = new IV_ChannelSelect(getState(), 1);
    myChannel->setHelpTag("viewer_ref_channel_select");
    addChild(myChannel);
    myUpdate = new SI_InsetButton("Update", "Update Status", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    myUpdate->setHelpTag("viewer_update");
    // Without a command manager the button is still added, but no command is attached to it.
    if (CMD_Manager *commands = CMD_Manager::get())
        myUpdate->setCommand(commands->findCommand(nullptr, "Update Reference Buffer"));
    addChild(myUpdate);
    // The indicator needs the button to exist, and this call gives it the right look before any
    // notice arrives.
    refreshIndicator();
    myUpdateMode = new CIV_AutoUpdateSelect(1, getState());
    myUpdateMode->setHelpTag("viewer_auto_update");
    addChild(myUpdateMode);
    mySource = new CIV_ViewerOutputSelect(1, getState());
    mySource->setHelpTag("viewer_source_select");
    addChild(mySource);
    addConversionPanel();
}

void
CIV_ToolReferenceBuffer::refreshIndicator()
{
    // No state or no generator counts as nothing pending, so the button goes dark.
    IS_ImgGenerator *generator = getState() ? getState()->getImageGenerator(1) : nullptr;
    const bool lit = generator && generator->hasPendingChanges();
    // The icon is touched only when its look has to change, and a redraw is posted only while the
    // button is open. Frequent time notices therefore cost little.
    if (myUpdate && lit != myUpdate->isIconSelected())
    {
        myUpdate->setIconSelected(lit);
        if (myUpdate->isOpen())
            myUpdate->refresh(UI_REFRESH_POSTED);
    }
}

using CIV_ToolReferenceBufferHandlers = MSG_Handlers<CIV_ToolReferenceBuffer>;

// A change of the update mode redraws the indicator, and so do the state's changes of source, image and time
// before the buffer tool hears them.
const CIV_ToolReferenceBufferHandlers CIV_ToolReferenceBuffer::theHandlers = {
    CIV_ToolReferenceBufferHandlers::on<&CIV_ToolReferenceBuffer::onAutoUpdateMode>(
        CIV_Notify::getTable(), CIV_Notify::AUTO_UPDATE_MODE_CHANGED),
    CIV_ToolReferenceBufferHandlers::onThenBase<&CIV_ToolReferenceBuffer::onSourceChanged>(
        IV_Notify::getTable(), IV_Notify::SOURCE_CHANGED),
    CIV_ToolReferenceBufferHandlers::onThenBase<&CIV_ToolReferenceBuffer::onNewSource>(
        IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    CIV_ToolReferenceBufferHandlers::onThenBase<&CIV_ToolReferenceBuffer::onSourceImage>(
        IV_Notify::getTable(), IV_Notify::SOURCE_IMAGE),
    CIV_ToolReferenceBufferHandlers::onThenBase<&CIV_ToolReferenceBuffer::onCurrentTime>(
        IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
};

MSG_Message *
CIV_ToolReferenceBuffer::handleMessage(MSG_Message *msg)
{
    // Rows added with onThenBase, and messages without a row, reach the buffer tool through this
    // lambda. The update-mode row uses plain on, so that notice ends here.
    return theHandlers.handle(*this, msg, [&] { return CIV_ToolBuffer::handleMessage(msg); });
}

void
CIV_ToolReferenceBuffer::onAutoUpdateMode(const CIV_Notify &)
{
    refreshIndicator();
}

// This hides the private method of the same name in the buffer tool rather than overriding it. The
// converter's new choice comes from the base table, which runs after this handler.
void
CIV_ToolReferenceBuffer::onSourceChanged(const IV_Notify &)
{
    refreshIndicator();
}

void
CIV_ToolReferenceBuffer::onNewSource(const IV_Notify &)
{
    refreshIndicator();
}

void
CIV_ToolReferenceBuffer::onSourceImage(const IV_Notify &)
{
    refreshIndicator();
}

void
CIV_ToolReferenceBuffer::onCurrentTime(const IV_Notify &)
{
    refreshIndicator();
}
