#ifndef NP_PanelTestSupport_h
#define NP_PanelTestSupport_h

// A node's panel in a top window of its own on the X server, worked as a
// user works it: the pointer and keys go through the XTest extension, and
// what the window shows is read back.

#include "NP_NodeDialog.h"
#include "NP_WidgetTestSupport.h"
#include "UI_Container.h"

#include <string>
#include <vector>

class OP_Node;
class TEST_TopWindow;
class UI_TextEdit;

class NP_PanelFixture : public NP_WidgetFixture
{
protected:
    static constexpr int X0 = 40, Y0 = 40, PW = 560, PH = 260;

    void TearDown() override;

    // Shows the node's panel, its key buttons with their icons; fails the
    // test without XTest or a window.
    void openPanel(OP_Node *node);
    // Lets the server and the toolkit's queue catch up.
    void settle();
    // The first widget of the panel of the class.
    template <class T> T *widget() const
    {
        for (NP_Base *w : dialog->getWidgets())
            if (auto *as = dynamic_cast<T *>(w))
                return as;
        return nullptr;
    }
    // The first feel of the class at or below the feel.
    template <class T> static T *feelIn(UI_Feel *feel)
    {
        std::vector<UI_Feel *> stack = {feel};
        while (!stack.empty())
        {
            UI_Feel *f = stack.back();
            stack.pop_back();
            if (auto *as = dynamic_cast<T *>(f))
                return as;
            if (auto *c = dynamic_cast<UI_Container *>(f))
                for (int i = c->getNumChildren() - 1; i >= 0; --i)
                    stack.push_back(c->getChild(i));
        }
        return nullptr;
    }
    // The feel's centre on the screen.
    static void centre(UI_Feel *feel, int &x, int &y);
    // Left clicks at the feel's centre.
    void click(UI_Feel *feel, int count);
    void typeKey(unsigned long keysym);
    // Letters, digits, '.', '/' and '_'.
    void typeText(const std::string &text);
    // Clicks into the text edit, replaces its text by typing and commits
    // it with the confirm action that Return is bound to; the field shows
    // what it took of the typing.
    void retype(UI_TextEdit *edit, const std::string &typed, const std::string &taken);
    // The window's picture, PW x PH.
    std::vector<unsigned long> shown();
    // How many pixels of the feel's rectangle differ between two pictures.
    static int changed(UI_Feel *feel, const std::vector<unsigned long> &a,
                       const std::vector<unsigned long> &b);

    UI_Container *top = nullptr;
    TEST_TopWindow *panelWindow = nullptr;
    NP_NodeDialog *dialog = nullptr;
};

#endif
