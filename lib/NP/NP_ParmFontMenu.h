#ifndef NP_ParmFontMenu_h
#define NP_ParmFontMenu_h

#include "NP_ParmMenu.h"

#include <string>

// A font chosen among the fonts of the font manager; the parameter stores
// the font's file path. Showing a path the manager does not know adds
// that file to the manager and selects it when it was taken; nothing is
// ever sent while showing, so opening a panel never changes a project.
class NP_ParmFontMenu : public NP_ParmMenu
{
public:
    using NP_ParmMenu::NP_ParmMenu;
    ~NP_ParmFontMenu() override;

    NP_parmMenuChoices *createChoices() override;
    // The chosen font's file path; nothing for an index outside the fonts.
    void choiceSelected() override;
    void showChoice() override;
    const char *getClassName() const override { return "NP_ParmFontMenu"; }

private:
    // The unknown path last offered to the font manager: offered once, not
    // at every notice (each offer rebuilds the catalogue).
    std::string myOffered;
};

#endif
