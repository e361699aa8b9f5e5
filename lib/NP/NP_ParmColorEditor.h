#ifndef NP_ParmColorEditor_h
#define NP_ParmColorEditor_h

#include "NP_ParmMulti.h"

class NP_EyeDropper;
class SI_ColorEditor;
class SI_ColorSwatchButton;

// A colour list shown as the full colour editor under a header with an
// eye dropper and a swatch. The list's members but the last (its pick
// mode) are the colour's components, edited together through one vector;
// a picked colour goes to them in the undo block "color change", and the
// editor's fields run to the largest value of the image's depth.
class NP_ParmColorEditor : public NP_ParmMulti
{
public:
    using NP_ParmMulti::NP_ParmMulti;
    ~NP_ParmColorEditor() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    void outOfDate() override;
    void refresh() override;
    void setEnabled(bool on) override;
    void pickDone(const MSG_Address &color, int reason) override;
    void pickCancelled() override;
    const char *getClassName() const override { return "NP_ParmColorEditor"; }

    // The editor's fields run to 255 on an 8-bit image, 65535 on a 16-bit
    // one and 1 otherwise.
    void setComponentMaximum();
    // Each component field gets the help tag of its member.
    void setHelpTags();

    // The colour's components: one fewer than the members.
    int getNumComponents() const;
    float getComponentMaximum() const { return myMaximum; }
    SI_ColorEditor *getEditor() const { return myEditor; }
    NP_EyeDropper *getEyeDropper() const { return myEyeDropper; }
    SI_ColorSwatchButton *getSwatch() const { return mySwatch; }
    bool isDragOpen() const { return myDragOpen; }
    // The editor's construction options as set from the component count.
    bool hasAlpha() const { return myAlpha; }
    bool hasOpacity() const { return myOpacity; }

    // The largest component value of a bit depth.
    static float maximumOfDepth(int depth);

private:
    void releaseEyeDropper();

    SI_ColorEditor *myEditor = nullptr;
    NP_EyeDropper *myEyeDropper = nullptr;
    SI_ColorSwatchButton *mySwatch = nullptr;
    float myMaximum = 1.0f;
    bool myDragOpen = false;
    bool myAlpha = false;
    bool myOpacity = false;
};

#endif
