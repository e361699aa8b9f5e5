/*
 * Keeps one parameter page per buffer and converter type, and ties the pages, the plug-in menu and
 * the automatic flags to the converters the state holds. User changes enter through menuChanged,
 * automaticChanged and parametersChanged. applyAutomatic rates the plug-ins for a buffer's image
 * and picks one; syncPage then brings the menu and the visible page in line with the buffer's
 * converter. build has to run first, and the list of type names must keep its length and order
 * afterwards, since pages are found by their position in the switcher.
 */
#include "IV_DisplayConverterPages.h"

#include "DC_Converter.h"
#include "DC_EvalContext.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IS_Notify.h"
#include "IV_State.h"
#include "PI_LUT.h"
#include "SI_Button.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutOverlap.h"
#include "UI_Switcher.h"
#include "UI_ValueHolders.h"

#include <cstring>

namespace {

const char *const theHelpTag = "converter_conversion";

int
nameCount()
{
    return IV_ConverterTypeMenu::getNumConverterTypes();
}

// The index of the name among the converter names; the count when absent.
int
nameIndex(const char *name)
{
    const int n = nameCount();
    // A null name skips the loop and counts as absent; of two equal names the first is found.
    for (int i = 0; name && i < n; ++i)
        if (std::strcmp(IV_ConverterTypeMenu::getItemName(i), name) == 0)
            return i;
    return n;
}

} // namespace

IV_DisplayConverterPages::IV_DisplayConverterPages(IV_State *state, UI_Object *owner,
                                                   int oneBuffer)
    : myState(state), myOwner(owner), myOneBuffer(oneBuffer), myAutomatic(1)
{
}

IV_DisplayConverterPages::~IV_DisplayConverterPages() = default;

// A slot is the position of a buffer's flag and of its block of pages. With myOneBuffer 1, buffer
// 1 has slot 0 and buffer 0 gives -1; without a single buffer, slot and buffer number are the
// same.
int
IV_DisplayConverterPages::slotOf(int buffer) const
{
    if (myOneBuffer >= 0)
        return buffer == myOneBuffer && mySlots > 0 ? 0 : -1;
    return buffer >= 0 && buffer < mySlots ? buffer : -1;
}

int
IV_DisplayConverterPages::bufferOf(int slot) const
{
    return myOneBuffer >= 0 ? myOneBuffer : slot;
}

bool
IV_DisplayConverterPages::isShown(int buffer) const
{
    // A panel for one buffer shows it whatever buffer the state has as current.
    return myOneBuffer >= 0 || (myState && buffer == myState->getCurrentBuffer());
}

// A buffer without a slot reads as not automatic.
bool
IV_DisplayConverterPages::getFlag(int buffer) const
{
    const int slot = slotOf(buffer);
    return slot >= 0 && size_t(slot) < myFlags.size() && myFlags[size_t(slot)] != 0;
}

void
IV_DisplayConverterPages::setFlag(int buffer, bool on)
{
    const int slot = slotOf(buffer);
    if (slot >= 0 && size_t(slot) < myFlags.size())
        myFlags[size_t(slot)] = on ? 1 : 0;
}

void
IV_DisplayConverterPages::showFlag(int buffer)
{
    const int flag = getFlag(buffer) ? 1 : 0;
    // Nothing is announced when the toggle already agrees with the flag.
    if (myAutomatic.getInt() == flag)
        return;
    myAutomatic.setInt(flag);
    myAutomatic.changed(myOwner, UI_VALUE_CHANGED);
}

// Pages lie in blocks of nameCount() children, one block per slot: with 3 names, slot 1 and index
// 2 give child 1 * 3 + 2 = 5. The count itself, which nameIndex returns for an unknown name, gives
// null.
DC_Converter *
IV_DisplayConverterPages::getPage(int buffer, int index) const
{
    const int slot = slotOf(buffer);
    const int n = nameCount();
    if (!mySwitcher || slot < 0 || index < 0 || index >= n)
        return nullptr;
    return dynamic_cast<DC_Converter *>(mySwitcher->getChild(slot * n + index));
}

int
IV_DisplayConverterPages::getNumPages() const
{
    return mySwitcher ? mySwitcher->getNumChildren() : 0;
}

std::vector<DC_Converter *>
IV_DisplayConverterPages::getPages(int buffer) const
{
    std::vector<DC_Converter *> pages;
    for (int i = 0; i < nameCount(); ++i)
        if (DC_Converter *page = getPage(buffer, i))
            pages.push_back(page);
    return pages;
}

int
IV_DisplayConverterPages::findPageBuffer(const MSG_Address &address) const
{
    const int n = nameCount();
    // mySwitcher needs no test here, because build makes it before it sets mySlots.
    for (int slot = 0; n > 0 && slot < mySlots; ++slot)
        for (int i = 0; i < n; ++i)
        {
            UI_Feel *page = mySwitcher->getChild(slot * n + i);
            if (page && page->getAddress() == address)
                return bufferOf(slot);
        }
    return -1;
}

const char *
IV_DisplayConverterPages::getChosenName() const
{
    const char *name = IV_ConverterTypeMenu::getItemName(myChosen.getInt());
    return name ? name : "";
}

bool
IV_DisplayConverterPages::chooseName(const char *name)
{
    const int index = nameIndex(name);
    if (index >= nameCount())
        return false;
    // The value is set before the change is announced. An owner with an interest in it then calls
    // menuChanged, which makes the converter.
    myChosen.setInt(index);
    myChosen.changed(nullptr, UI_VALUE_CHANGED);
    return true;
}

void
IV_DisplayConverterPages::setControlsEnabled(bool on)
{
    // The "Automatic" toggle is left out, so that automatic mode can still be switched off while
    // the other controls are disabled.
    for (UI_Feel *feel : {static_cast<UI_Feel *>(myMenuButton), static_cast<UI_Feel *>(mySwitcher)})
    {
        if (!feel)
            continue;
        feel->setEnabled(on);
        if (feel->isOpen())
            feel->refresh(UI_REFRESH_POSTED);
    }
}

void
IV_DisplayConverterPages::giveConverter(int buffer, int index, DC_Converter *page)
{
    const char *name = IV_ConverterTypeMenu::getItemName(index);
    if (!myState || !name || !page)
        return;
    // The state gets the new converter, and this class keeps no pointer to it.
    myState->setConverter(new IS_ImgConverterPlugin(name, new DC_EvalContext(page)), buffer);
}

// --- Building --------------------------------------------------------------

void
IV_DisplayConverterPages::build(UI_Container *container)
{
    // A second call makes no new widgets: it only brings the toggle and the pages in line with the
    // flags and converters.
    if (isBuilt())
    {
        showFlag(myOneBuffer >= 0 ? myOneBuffer : (myState ? myState->getCurrentBuffer() : 0));
        for (int slot = 0; slot < mySlots; ++slot)
            syncPage(bufferOf(slot));
        return;
    }
    if (!container)
        return;
    // The pages' area paints its own background: a page shown where other
    // rows stood before leaves nothing of them behind.
    mySwitcher = new UI_Switcher(new UI_LayoutOverlap(UI_Layout::LEFT, 0, 0),
                                 SI_Looks::lookOf(SI_Looks::PANEL), 0, 0);
    myMenuButton = new SI_OptionMenuButton(&myChosen, SI_Looks::OPTION_MENU_BUTTON);
    myToggle = new SI_Button("Automatic", UI_Button::TOGGLE, SI_Looks::TOGGLE, 0, 0, 0, 0, 0);
    myMenuButton->setHelpTag(theHelpTag);
    myToggle->setValue(&myAutomatic);

    mySlots = myOneBuffer >= 0 ? 1 : (myState ? myState->getNumBuffers() : 0);
    const int n = nameCount();
    for (int slot = 0; slot < mySlots; ++slot)
    {
        // Each buffer starts in automatic mode, which agrees with the toggle's initial 1.
        myFlags.push_back(1);
        const int buffer = bufferOf(slot);
        const int role = myOneBuffer >= 0 ? myOneBuffer : DC_Converter::toolRole(buffer);
        for (int i = 0; i < n; ++i)
        {
            // Pages are added slot by slot and in the order of the names; getPage's arithmetic
            // depends on it.
            auto *page = new DC_Converter(IV_ConverterTypeMenu::getItemName(i), role);
            mySwitcher->addChild(page);
            // Gives restoreValues something to go back to when automatic mode is switched off for
            // the first time.
            page->rememberValues();
            page->addListener(myOwner->getAddress());
        }
    }
    container->addChild(myToggle);
    container->addChild(myMenuButton);
    container->addChild(mySwitcher);
    // Runs last, because it looks up the flags and pages made above.
    for (int slot = 0; slot < mySlots; ++slot)
        applyAutomatic(bufferOf(slot));
}

// --- Choosing --------------------------------------------------------------

void
IV_DisplayConverterPages::applyAutomatic(int buffer)
{
    if (!myState || slotOf(buffer) < 0)
        return;
    IS_ImgGenerator *generator = myState->getImageGenerator(buffer);
    IS_ImgConverterPlugin *converter = myState->getConverterPlugin(buffer);
    const bool automatic = getFlag(buffer);
    IM_ImgDesc desc;
    // In manual mode, or without a generator or an image description at the current time, the
    // converter is left alone and only the page is brought in line.
    if (automatic && generator && generator->getImageDesc(desc, myState->getCurrentTime()))
    {
        CPI_ImageDesc image{};
        desc.toPluginDesc(&image);
        int best = 0;
        unsigned bestRating = 0;
        for (int i = 0; i < nameCount(); ++i)
        {
            PI_LUT lut(IV_ConverterTypeMenu::getItemName(i));
            lut.open(image);
            // Only the low byte is the rating. The comparison below is strict, so the first of
            // equal ratings wins: 20, 80, 80 picks index 1, and all zeros leave index 0.
            const unsigned rating = unsigned(lut.rate(image)) & 0xFFu;
            lut.close();
            if (rating > bestRating)
            {
                best = i;
                bestRating = rating;
            }
        }
        if (DC_Converter *page = getPage(buffer, best))
        {
            const char *name = IV_ConverterTypeMenu::getItemName(best);
            // When the best type is already in use, its converter object stays and is only
            // prepared for the image.
            if (converter && std::strcmp(converter->getLutName(), name) == 0)
            {
                if (!converter->prepareLut(image))
                    page->revertToDefaults();
            }
            else
            {
                auto *fresh = new IS_ImgConverterPlugin(name, new DC_EvalContext(page));
                // The new converter is prepared before the state gets it. If prepareLut returns
                // false, the page goes back to its defaults.
                if (!fresh->prepareLut(image))
                    page->revertToDefaults();
                myState->setConverter(fresh, buffer);
            }
        }
    }
    // syncPage sets the controls only when it finds a page, so they are disabled here first.
    if (automatic && isShown(buffer))
        setControlsEnabled(false);
    syncPage(buffer);
}

void
IV_DisplayConverterPages::syncPage(int buffer)
{
    if (!myState || slotOf(buffer) < 0 || !mySwitcher)
        return;
    IS_ImgGenerator *generator = myState->getImageGenerator(buffer);
    IS_ImgConverterPlugin *converter = myState->getConverterPlugin(buffer);
    // The converter in the state decides which page is shown; the menu's choice counts only while
    // there is no generator or no converter. A type outside the list has no page, and the menu and
    // the visible page then stay as they are.
    const int index =
        generator && converter ? nameIndex(converter->getLutName()) : myChosen.getInt();
    if (DC_Converter *page = getPage(buffer, index))
    {
        // A buffer with a source but no converter gets one made from the menu's choice.
        if (!converter && generator)
            giveConverter(buffer, index, page);
        if (isShown(buffer))
        {
            if (mySwitcher->getCurrent() != page)
            {
                if (myChosen.getInt() != index)
                {
                    myChosen.setInt(index);
                    myChosen.changed(myOwner, UI_VALUE_CHANGED);
                }
                mySwitcher->setCurrent(page);
            }
            setControlsEnabled(!getFlag(buffer));
        }
    }
    if (generator)
        generator->update();
}

void
IV_DisplayConverterPages::menuChanged(int buffer)
{
    // Only the converter is replaced here; turning to its page is syncPage's work.
    if (DC_Converter *page = getPage(buffer, myChosen.getInt()))
        giveConverter(buffer, myChosen.getInt(), page);
}

void
IV_DisplayConverterPages::automaticChanged(int buffer)
{
    if (slotOf(buffer) < 0)
        return;
    const bool on = myAutomatic.getInt() != 0;
    // Compares with the old flag, so it must come before setFlag. Going automatic remembers the
    // user's values, because applyAutomatic may reset a page to its defaults; going manual brings
    // them back. A call that changes no mode does neither, so the remembered values are not
    // overwritten.
    if (on != getFlag(buffer))
        // Only this buffer's pages: the other buffers keep their own modes
        // and values.
        for (DC_Converter *page : getPages(buffer))
        {
            if (on)
                page->rememberValues();
            else
                page->restoreValues();
        }
    // applyAutomatic reads the flag, so the flag is set first.
    setFlag(buffer, on);
    applyAutomatic(buffer);
}

void
IV_DisplayConverterPages::parametersChanged(int buffer)
{
    if (!myState)
        return;
    IS_ImgGenerator *generator = myState->getImageGenerator(buffer);
    IS_ImgConverterPlugin *converter = myState->getConverterPlugin(buffer);
    if (!generator || !converter)
        return;
    DC_Converter *page = getPage(buffer, nameIndex(converter->getLutName()));
    if (!page)
        return;
    // The converter object stays and gets a new context made from the page. The change is marked
    // before update, for the whole of time and not just the current frame.
    converter->setLutContext(new DC_EvalContext(page));
    generator->markChanged(IS_ImgGenerator::CHANGED_CONVERTER, IS_Notify::wholeTime());
    generator->update();
}

// --- Saved state -----------------------------------------------------------

bool
IV_DisplayConverterPages::savePages(int buffer, int indent, OS_Stream &os)
{
    const bool automatic = getFlag(buffer);
    for (DC_Converter *page : getPages(buffer))
    {
        // In manual mode the page's present values become the remembered ones. In automatic mode
        // they are left alone, since the page may hold values the user did not set.
        if (!automatic)
            page->rememberValues();
        if (!page->saveState(indent, os))
            return false;
    }
    return true;
}

void
IV_DisplayConverterPages::addValueHolders(UI_ValueHolders &holders, const void *owner)
{
    for (int slot = 0; slot < mySlots; ++slot)
    {
        const int buffer = bufferOf(slot);
        // The callback lets a page in automatic mode remember its values. It holds pointers to
        // this object and the page, so the entries must be removed before either goes.
        for (DC_Converter *page : getPages(buffer))
            page->addValueHolders(holders, owner, [this, buffer, page] {
                if (getFlag(buffer))
                    page->rememberValues();
            });
    }
}

bool
IV_DisplayConverterPages::isPageEvent(const UI_Event &event)
{
    // A page's event is recognised by elimination: it has no callback and belongs to neither the
    // menu's nor the toggle's value.
    return !event.getCallback() && event.getValue() != &myChosen &&
           event.getValue() != &myAutomatic;
}

bool
IV_DisplayConverterPages::pagesHaveChanges() const
{
    for (int slot = 0; slot < mySlots; ++slot)
        for (DC_Converter *page : getPages(bufferOf(slot)))
            if (page->hasChanges())
                return true;
    return false;
}
