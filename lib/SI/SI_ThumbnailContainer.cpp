/*
 * Owns a thumbnail generator and passes it, the frames and the areas on to a thumbnail look, which
 * does the drawing. The look is optional, and without one the calls that set frames, labels or
 * time format are dropped, not remembered, so the look has to be set first. The look's generator
 * pointer is kept equal to myGenerator, and is cleared before a generator is deleted. Placement
 * changes clear myLayoutValid, and the next draw of the open container hands over fresh areas.
 */
#include "SI_ThumbnailContainer.h"

#include "IS_Notify.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttributesList.h"
#include "MSG_Handlers.h"
#include "SI_Looks.h"
#include "SI_ThumbnailLook.h"
#include "SI_ThumbnailStrip.h"

const MSG_Handlers<SI_ThumbnailContainer> SI_ThumbnailContainer::theHandlers = {
    MSG_Handlers<SI_ThumbnailContainer>::on<&SI_ThumbnailContainer::onImageNotify>(
        IS_Notify::getTable(), IS_Notify::IMAGE_ERROR, IS_Notify::IMAGE_READY),
};

namespace {

// Fill, bevel and state colours.
const unsigned theLookKind = LO_Look::KIND_FILL | LO_Look::KIND_BEVEL | LO_Look::KIND_STATE_COLORS;

} // namespace

SI_ThumbnailContainer::SI_ThumbnailContainer(bool vertical)
    : SI_Container(true, SI_Looks::NONE, nullptr)
{
    LO_AttributesList *sets = LO_AttributesList::get();
    setThumbLook(new SI_ThumbnailLook(vertical, sets ? sets->getAttributes(0) : nullptr,
                                      theLookKind));
}

SI_ThumbnailContainer::SI_ThumbnailContainer(bool flat, UI_Layout *layout, LO_Look *look)
    : SI_Container(flat, SI_Looks::NONE, layout)
{
    if (!look)
        return;
    // A look of another kind is still used for drawing, but myThumbLook stays null, so frames and
    // generator never reach it.
    if (auto *thumbLook = dynamic_cast<SI_ThumbnailLook *>(look))
        setThumbLook(thumbLook);
    else
        setLook(look);
}

SI_ThumbnailContainer::~SI_ThumbnailContainer()
{
    setGenerator(nullptr);
}

MSG_Message *
SI_ThumbnailContainer::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
SI_ThumbnailContainer::onImageNotify(const IS_Notify &)
{
    if (myThumbLook)
        myThumbLook->invalidate();
    refresh(UI_REFRESH_POSTED);
}

void
SI_ThumbnailContainer::setGenerator(IS_ThumbnailGenerator *generator)
{
    // The look drops its pointer before replaceGenerator deletes the generator behind it.
    if (generator != myGenerator && myThumbLook)
        myThumbLook->setGenerator(nullptr);
    if (SI_ThumbnailStrip::replaceGenerator(myGenerator, generator, getAddress()) && myThumbLook)
        myThumbLook->setGenerator(generator);
}

void
SI_ThumbnailContainer::setThumbLook(SI_ThumbnailLook *look)
{
    if (look == myThumbLook)
        return;
    // The old look gives up the generator before setLook replaces it. Its frames and settings are
    // not carried over to the new look.
    if (myThumbLook)
        myThumbLook->setGenerator(nullptr);
    myThumbLook = look;
    if (look)
        look->setGenerator(myGenerator);
    setLook(look);
    // The look draws the whole area.
    setTransparent(!look && isFlat());
    // The new look has not been given the areas yet, so the next draw must do it even though the
    // container has not moved.
    myLayoutValid = false;
}

void
SI_ThumbnailContainer::setShowLabels(bool on)
{
    if (myThumbLook)
        myThumbLook->setShowLabels(on);
}

void
SI_ThumbnailContainer::setTimeFormat(const UT_UserTime *format)
{
    if (myThumbLook)
        myThumbLook->setTimeFormat(format);
}

void
SI_ThumbnailContainer::clearFrames()
{
    if (myThumbLook)
        myThumbLook->clearFrames();
}

void
SI_ThumbnailContainer::addFrame(const UT_Frame &frame)
{
    if (myThumbLook)
        myThumbLook->addFrame(frame);
}

void
SI_ThumbnailContainer::invalidatePlacement()
{
    SI_Container::invalidatePlacement();
    myLayoutValid = false;
}

bool
SI_ThumbnailContainer::offsetPlacement(int dx, int dy)
{
    myLayoutValid = false;
    return SI_Container::offsetPlacement(dx, dy);
}

void
SI_ThumbnailContainer::updateAreas()
{
    if (!myThumbLook)
        return;
    // Handing over the same generator again costs nothing: the strip returns early and stays
    // valid.
    myThumbLook->setGenerator(myGenerator);
    RE_Rect area, visible;
    SI_ThumbnailStrip::clipToParents(*this, area, visible);
    myThumbLook->setAreas(area, visible);
}

void
SI_ThumbnailContainer::draw(RE_Render &r)
{
    // While the container is closed the flag stays false, so the areas are worked out at the first
    // draw after it opens.
    if (isOpen() && !myLayoutValid)
    {
        updateAreas();
        myLayoutValid = true;
    }
    SI_Container::draw(r);
}
