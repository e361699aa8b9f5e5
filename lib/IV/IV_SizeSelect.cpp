#include "IV_SizeSelect.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_SizeMenu.h"
#include "IV_State.h"

IV_SizeSelect::IV_SizeSelect(IV_State *state, UI_Value *widthGroup)
    : IV_StateSelect(state, new IV_SizeMenu(), "Size", "Size Select", widthGroup)
{
    if (state)
    {
        int width = 0, height = 0;
        state->getViewerSize(width, height);
        menu().setViewerSize(width, height);
        // The image shown already counts for "Fit" before its next change.
        takeImageSize();
    }
    update();
}

IV_SizeSelect::~IV_SizeSelect() = default;

IV_SizeMenu &
IV_SizeSelect::menu() const
{
    return static_cast<IV_SizeMenu &>(*getMenu());
}

void
IV_SizeSelect::update()
{
    if (!getState())
        return;
    float x = 1.0f, y = 1.0f;
    getState()->getScaleFactor(x, y);
    // The chosen item stays while its scale is the state's, so that "Fit"
    // is not taken for a named factor of the same scale and keeps following
    // the sizes.
    const float chosen = menu().getItemScale(menu().getInt());
    if (chosen - x <= 0.00001f && x - chosen <= 0.00001f)
        return;
    const int item = menu().findScale(x);
    if (item >= 0)
        showItem(item);
}

bool
IV_SizeSelect::takeImageSize()
{
    IV_State *state = getState();
    int width = 0, height = 0;
    IS_ImgGenerator *generator = state->getImageGenerator(state->getCurrentBuffer());
    if (!generator || !generator->getFullImageSize(width, height, state->getCurrentTime()))
        width = height = 0;
    return menu().setImageSize(width, height);
}

void
IV_SizeSelect::applyChosenScale()
{
    const float scale = menu().getItemScale(menu().getInt());
    getState()->setScaleFactor(scale, scale);
}

void
IV_SizeSelect::stateChanged(int type, int)
{
    IV_State *state = getState();
    switch (type)
    {
    case IV_Notify::SOURCE_CHANGED:
    case IV_Notify::CURRENT_BUFFER:
    case IV_Notify::IMAGE_GENERATOR:
    case IV_Notify::SOURCE_IMAGE:
        if (takeImageSize())
            redraw();
        applyChosenScale();
        break;
    case IV_Notify::VIEWER_SIZE:
    {
        int width = 0, height = 0;
        state->getViewerSize(width, height);
        if (menu().setViewerSize(width, height))
        {
            applyChosenScale();
            redraw();
        }
        break;
    }
    case IV_Notify::SCALE_FACTOR:
        update();
        redraw();
        break;
    default:
        break;
    }
}

void
IV_SizeSelect::itemChosen(int item)
{
    const float scale = menu().getItemScale(item);
    getState()->setScaleFactor(scale, scale);
}
