/*
 * Turns the state of a parameter's widget into one of eleven icons on a small menu button.
 * update() gathers the answers, for a group master also from the other members of its list and
 * from the list's own widget, and iconIndex() folds them into an index. The icon looks are shared
 * by the buttons and must be loaded with loadIcons() before update() can show one. Drawing puts
 * the icon inside the bevel while the button is open and otherwise leaves the work to the menu
 * button.
 */
#include "NP_AnimateControls.h"

#include "LO_Look.h"
#include "LO_RenderStyle.h"
#include "NP_Base.h"
#include "NP_NodeDialog.h"
#include "NP_State.h"
#include "NP_StaticList.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "SI_Looks.h"
#include "np_ACMenu.h"

namespace {

// The order is bound to iconIndex(): three icons without animation, then four animated ones from 3
// and four key ones from 7. A new entry in between would shift those bases.
const char *const theIconSets[NP_AnimateControls::theNumIcons] = {
    "Animation/Not Animated",
    "Animation/Not Animated Inside Animated",
    "Animation/Not Animated Inside Error",
    "Animation/Animated",
    "Animation/Animated Inside Animated",
    "Animation/Animated Error",
    "Animation/Animated Inside Error",
    "Animation/Key",
    "Animation/Key Inside Animated",
    "Animation/Key Error",
    "Animation/Key Inside Error",
};

LO_Look *theIcons[NP_AnimateControls::theNumIcons] = {};
bool theIconsLoaded = false;

// The look kind of the icons.
const int theIconKind = 11;
// The bevel the button draws around its icon.
const int theBevel = 5;

void
bevelBorders(int &left, int &bottom, int &right, int &top)
{
    // Two units on every side stand in when there is no current render style to ask.
    left = bottom = right = top = 2;
    if (LO_RenderStyle *style = LO_RenderStyle::getCurrent())
        style->getBorders(theBevel, left, bottom, right, top);
}

} // namespace

NP_AnimateControls::NP_AnimateControls(NP_Base *widget)
    : UI_MenuButton(nullptr, 3, 0, false, false, nullptr, 0, 0), myWidget(widget)
{
    setMenu(new np_ACMenu(widget));
    update();
}

NP_AnimateControls::~NP_AnimateControls()
{
    // The icons are shared: the button only borrows one.
    setLook(nullptr);
}

int
NP_AnimateControls::iconIndex(bool key, bool animated, bool inside, bool error)
{
    // A key wins over plain animation. A key inside an animated group with an error gives 7 + 1 +
    // 2 = 10, the last icon.
    if (key)
        return 7 + (inside ? 1 : 0) + (error ? 2 : 0);
    if (animated)
        return 3 + (inside ? 1 : 0) + (error ? 2 : 0);
    // Without animation around it an unanimated parameter gets icon 0 even when error is set, as
    // there is no icon for that pair.
    if (!inside)
        return 0;
    return error ? 2 : 1;
}

const char *
NP_AnimateControls::getIconSet(int index)
{
    return index >= 0 && index < theNumIcons ? theIconSets[index] : nullptr;
}

void
NP_AnimateControls::update()
{
    if (!myWidget)
        return;
    PRM_Base *parm = myWidget->getParm();
    const PRM_Decl *decl = myWidget->getDecl();
    myInsideAnimated = false;
    bool error = false;
    // A group master shows whether any other member of its list is
    // animated: the scan starts after the master at entry 0.
    if (parm && decl && (decl->getFlags() & PRM_FLAG_MASTER))
    {
        PRM_Base *owner = parm->getParent();
        auto *list = dynamic_cast<PRM_List *>(owner);
        if (list && owner->getBaseType() == PRM_TYPE_STATIC_LIST)
        {
            // The group's error is its list widget's, when the panel has one.
            NP_State *state = myWidget->getState();
            NP_NodeDialog *dialog = state ? state->getDialog() : nullptr;
            // The cast of a null pointer gives null, so a missing state, dialog or list widget
            // just leaves error false.
            if (auto *group = dynamic_cast<NP_StaticList *>(
                    dialog ? dialog->findWidget(owner->getId()) : nullptr))
                error = group->isInError();
            for (unsigned i = 1; i < list->getNumParms(); ++i)
            {
                PRM_Base *member = list->getParm(i);
                if (member && member->isAnimated())
                {
                    myInsideAnimated = true;
                    break;
                }
            }
        }
    }
    setEnabled(parm && parm->hasFlag(PRM_Base::FLAG_ENABLED));
    // The group's error is enough by itself; the widget's own state is asked only when the group
    // reports none.
    if (!error)
        error = myWidget->isInError();
    myIconIndex = iconIndex(myWidget->isKeyAtCurrentTime(), myWidget->isAnimated(),
                            myInsideAnimated, error);
    // Before the icons are loaded this finds none, and the button keeps the look it has while the
    // index is still recorded.
    if (LO_Look *icon = getIcon(myIconIndex))
        setLook(icon);
    refresh(UI_REFRESH_POSTED);
}

bool
NP_AnimateControls::loadIcons()
{
    if (theIconsLoaded)
        return true;
    SI_Looks *looks = SI_Looks::get();
    if (!looks)
        return false;
    for (int i = 0; i < theNumIcons; ++i)
    {
        theIcons[i] = looks->createIconLook(theIconKind, theIconSets[i]);
        if (!theIcons[i])
        {
            // Icons made before the failing one are deleted too, so a later call starts again from
            // an empty table.
            freeIcons();
            return false;
        }
        theIcons[i]->setKindFlag(LO_Look::KIND_SHARED, true);
    }
    theIconsLoaded = true;
    return true;
}

void
NP_AnimateControls::freeIcons()
{
    // Taken by reference so that the table entry itself becomes null; getIcon() then returns none
    // and getIconSize() falls back to the fixed size.
    for (LO_Look *&icon : theIcons)
    {
        delete icon;
        icon = nullptr;
    }
    theIconsLoaded = false;
}

LO_Look *
NP_AnimateControls::getIcon(int index)
{
    return index >= 0 && index < theNumIcons ? theIcons[index] : nullptr;
}

void
NP_AnimateControls::getIconSize(int &width, int &height)
{
    width = NP_Base::theAnimateWidth;
    height = NP_Base::theAnimateHeight;
    // Icon 0 is measured for all of them. An icon 16 wide with borders of 2 at the left and right
    // gives a width of 20.
    if (LO_Look *icon = getIcon(0))
    {
        int w = 0, h = 0;
        icon->getNaturalSize(w, h);
        int left, bottom, right, top;
        bevelBorders(left, bottom, right, top);
        width = w + left + right;
        height = h + top + bottom;
    }
}

void
NP_AnimateControls::getNaturalSize(int &width, int &height)
{
    getIconSize(width, height);
}

void
NP_AnimateControls::draw(RE_Render &r)
{
    LO_Look *icon = getLook();
    if (!isOpen() || !icon)
    {
        UI_MenuButton::draw(r);
        return;
    }
    place(true);
    // In a window of its own the button draws from that window's origin; otherwise it needs its
    // placed position.
    const int x = getOwnWindow() ? 0 : getRawPlacedX();
    const int y = getOwnWindow() ? 0 : getRawPlacedY();
    const int w = getRawPlacedWidth(), h = getRawPlacedHeight();
    // The icon inside the bevel, then the bevel around it; the button's
    // menu marker last.
    int left, bottom, right, top;
    bevelBorders(left, bottom, right, top);
    icon->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                   isPressSensitive());
    const int iw = w - left - right, ih = h - top - bottom;
    // A button no larger than its borders has no room for the icon, and just the bevel and marker
    // are drawn.
    if (iw > 0 && ih > 0)
        icon->draw(&r, x + left, y + top, iw, ih, nullptr);
    icon->drawBevel(&r, theBevel, x, y, w, h);
    drawMarker(r, x, y, w, h);
}
