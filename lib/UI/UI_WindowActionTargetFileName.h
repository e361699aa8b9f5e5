#ifndef UI_WindowActionTargetFileName_h
#define UI_WindowActionTargetFileName_h

#include "UI_WindowActionTarget.h"
#include "UT_CharString.h"

// window_save_layout: write the layout of the target window, or of every
// top-level window when there is none, to a file. Text:
// window_save_layout {file} [save_self]; the target is not written, so a
// request read from text has none. The save-self flag travels with the
// request; no receiver acts on it.
class UI_WindowActionTargetFileName : public UI_WindowActionTarget
{
public:
    explicit UI_WindowActionTargetFileName(int type);
    UI_WindowActionTargetFileName(const MSG_Address &sender, int type);
    UI_WindowActionTargetFileName(const UI_WindowActionTargetFileName &other);
    ~UI_WindowActionTargetFileName() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    UI_WindowAction *clone() const override;

    void setFileName(const char *name) { myFileName = name ? name : ""; }
    const char *getFileName() const { return myFileName.buffer() ? myFileName.buffer() : ""; }
    void setSaveSelf(bool saveSelf) { mySaveSelf = saveSelf; }
    bool getSaveSelf() const { return mySaveSelf; }

private:
    UT_CharString myFileName;
    bool mySaveSelf = false;
};

#endif
