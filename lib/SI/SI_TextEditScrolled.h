#ifndef SI_TextEditScrolled_h
#define SI_TextEditScrolled_h

#include "SI_TextEdit.h"

class UI_ScrollValue;

// A multi-line text editor with optional scroll bars, laid out as a
// scrolled text display is. Size changes of the text stay inside it.
class SI_TextEditScrolled : public SI_TextEdit
{
public:
    // A text edit of any text in the shared look of the kind. A width or
    // height of 0 follows the natural size.
    SI_TextEditScrolled(int visibleLines, bool horizontalBar, bool verticalBar, int lookKind,
                        int width = 0, int height = 0);
    // Around a text edit the caller made (a subclass with keys of its own).
    SI_TextEditScrolled(UI_TextEdit *textEdit, bool horizontalBar, bool verticalBar,
                        int width = 0, int height = 0);
    ~SI_TextEditScrolled() override;

    // Only the editor's own layout goes stale, never its parent's.
    void setLayoutValidUp(bool on) override;

    UI_ScrollValue *getHorizontalScrollValue() const;
    UI_ScrollValue *getVerticalScrollValue() const;

private:
    void build(bool horizontalBar, bool verticalBar, int width, int height);
};

#endif
