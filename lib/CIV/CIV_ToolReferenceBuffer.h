#ifndef CIV_ToolReferenceBuffer_h
#define CIV_ToolReferenceBuffer_h

#include "CIV_ToolBuffer.h"

class CIV_AutoUpdateSelect;
class CIV_Notify;
class IV_Notify;
class CIV_ViewerOutputSelect;
class IV_ChannelSelect;
class SI_InsetButton;

// The "Reference Buffer" tool: the reference buffer's channel, its
// "Update" button (lit while its image is out of date), update mode,
// source menu and display conversion.
class CIV_ToolReferenceBuffer : public CIV_ToolBuffer
{
public:
    CIV_ToolReferenceBuffer(IV_ToolCreator *creator, IV_State *state);
    ~CIV_ToolReferenceBuffer() override;

    static IV_Tool *create(IV_ToolCreator *creator, IV_State *state);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    virtual void buildContents();

    SI_InsetButton *getUpdateButton() const { return myUpdate; }

private:
    void refreshIndicator();
    void onAutoUpdateMode(const CIV_Notify &notice);
    // A change of the source, of its image or of the time may leave the
    // buffer out of date: the indicator shows it, then the buffer tool
    // hears the notice.
    void onSourceChanged(const IV_Notify &notice);
    void onNewSource(const IV_Notify &notice);
    void onSourceImage(const IV_Notify &notice);
    void onCurrentTime(const IV_Notify &notice);
    static const MSG_Handlers<CIV_ToolReferenceBuffer> theHandlers;

    IV_ChannelSelect *myChannel = nullptr;
    SI_InsetButton *myUpdate = nullptr;
    CIV_AutoUpdateSelect *myUpdateMode = nullptr;
    CIV_ViewerOutputSelect *mySource = nullptr;
};

#endif
