#ifndef SI_TextEdit_h
#define SI_TextEdit_h

#include "SI_Container.h"

class UI_TextEdit;
class UT_CharString;

// The base of the standard text fields: a flat container that owns one
// text edit and passes the text operations on to it. A value attached to
// the container goes to the text edit instead; the focus and the modal
// state go to the text edit as well.
class SI_TextEdit : public SI_Container
{
public:
    // The text edit is remembered; the subclasses add it as a child.
    SI_TextEdit(UI_TextEdit *textEdit, int lookKind, UI_Layout *layout);
    ~SI_TextEdit() override;

    // A value attached to the container (reason 5) is handed to the text
    // edit, and the container lets go of it.
    void valueChanged(int reason) override;
    void setModal(bool on) override;
    void setFocus(bool on) override;

    UI_TextEdit *getTextEdit() const { return myTextEdit; }

    void setInputType(int type);
    int getInputType() const;
    void setShowInfinityAsDashes(bool on);
    bool getShowInfinityAsDashes() const;
    // Whether Return and Escape, after the edit gave up the focus, go on
    // to the parents.
    void setPassConfirmActions(bool on);
    bool getPassConfirmActions() const;
    void setMargin(int pixels);
    int getMargin() const;
    void setVisibleColumns(int n);
    void cursorToStart();
    void cursorToEnd();
    void moveRight(bool byWord);
    void moveLeft(bool byWord);
    void loadFile(const char *path);
    void setText(const char *text);
    void appendText(const char *text);
    void insertText(const char *text);
    void appendLine(const char *text);
    const char *getLine(int n) const;
    void getText(UT_CharString &out) const;

    // Sizes the text edit to show the text on one line in its text look's
    // font, borders and margins included, at the container's requested
    // height; nothing without a text look.
    void setWidthForText(const char *text);
    // The text edit at that width and the container's requested height.
    void setTextWidth(int width);

private:
    UI_TextEdit *myTextEdit;
};

#endif
