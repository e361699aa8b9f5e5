#include "IV_SizeSelect.h"
#include "IS_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_SizeMenu.h"
#include "IV_State.h"

using IV_SizeSelectHandlers = MSG_Handlers<IV_SizeSelect>;

const IV_SizeSelectHandlers IV_SizeSelect::theHandlers = {
    // The image the current buffer shows, whose size "Fit" follows.
    IV_SizeSelectHandlers::on<&IV_SizeSelect::onShownImage>(IV_Notify::getTable(),
                                                            IV_Notify::SOURCE_CHANGED),
    IV_SizeSelectHandlers::on<&IV_SizeSelect::onShownImage>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER, IV_Notify::SOURCE_IMAGE),
    IV_SizeSelectHandlers::on<&IV_SizeSelect::onViewerSize>(IV_Notify::getTable(),
                                                            IV_Notify::VIEWER_SIZE),
    IV_SizeSelectHandlers::on<&IV_SizeSelect::onScaleFactor>(IV_Notify::getTable(),
                                                             IV_Notify::SCALE_FACTOR),
};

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

MSG_Message *
IV_SizeSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_StateSelect::handleMessage(msg); });
}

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
    const int item = menu().getInt();
    const float scale = menu().getItemScale(item);
    getState()->setScaleFactor(scale, scale, isFit(item));
}

bool
IV_SizeSelect::isFit(int item)
{
    return item > 0 && item == menu().getNumItems() - 1;
}

void
IV_SizeSelect::onShownImage(const IV_Notify &)
{
    if (takeImageSize())
        redraw();
    applyChosenScale();
}

void
IV_SizeSelect::onViewerSize(const IV_Notify &)
{
    int width = 0, height = 0;
    getState()->getViewerSize(width, height);
    if (menu().setViewerSize(width, height))
    {
        applyChosenScale();
        redraw();
    }
}

void
IV_SizeSelect::onScaleFactor(const IV_Notify &)
{
    update();
    redraw();
}

void
IV_SizeSelect::itemChosen(int item)
{
    const float scale = menu().getItemScale(item);
    // "Fit" shows the whole image as large as the view allows: at 1:1 of
    // the fitted image, centred once it arrives.
    if (isFit(item))
        getState()->setZoomFactor(1, 1);
    getState()->setScaleFactor(scale, scale, isFit(item));
}
