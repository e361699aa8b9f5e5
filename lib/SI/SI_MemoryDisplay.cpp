/*
 * Shows memory use either as a short text with the process's own size or as a meter of several
 * figures, and reads the figures anew about once a second while open. Opening calls start, which
 * refreshes and sets a timer for one notice; the notice leads through onTimer and tick back to
 * start, which sets the next. myTimerId links these steps: it is 0 when no timer is pending, and
 * close and the destructor use it to end the chain.
 */
#include "SI_MemoryDisplay.h"

#include "LO_AttributesList.h"
#include "LO_MemoryDisplay.h"
#include "LO_Text.h"
#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_SysInfo.h"
#include "OS_Time.h"
#include "SI_Looks.h"
#include "UT_String.h"

#include <cstdio>
#include <string>

namespace {

const double theBytesPerMB = 1048576.0;
const float theRefreshSeconds = 1.0f;
// The widest compact size the text form shows.
const char *const theSampleText = "0000GM";

// Shared by all displays; setMemoryFiles replaces them, and a null argument brings back the
// default path.
std::string theMeminfoPath = "/proc/meminfo";
std::string theStatmPath = "/proc/self/statm";

} // namespace

const MSG_Handlers<SI_MemoryDisplay> SI_MemoryDisplay::theHandlers = {
    MSG_Handlers<SI_MemoryDisplay>::on<&SI_MemoryDisplay::onTimer>(MSG_TimerNotify::getTable(),
                                                                   0),
};

SI_MemoryDisplay::SI_MemoryDisplay(bool meter)
    : SI_Label("", SI_Looks::PANEL, 2, 0, 0, 2, 1), myMeter(meter)
{
    // The base class has already made a text look. The meter form puts its own look in place,
    // after which textLook() returns null, and that is how the other methods tell the two forms
    // apart.
    if (myMeter)
    {
        LO_AttributesList *sets = LO_AttributesList::get();
        setLook(new LO_MemoryDisplay(sets ? sets->getAttributes(5) : nullptr,
                                     LO_Look::KIND_BEVEL));
    }
    refresh();
}

SI_MemoryDisplay::~SI_MemoryDisplay()
{
    // The timer was given this display's address, so a pending one must be removed before the
    // object goes.
    stop();
}

void
SI_MemoryDisplay::setMemoryFiles(const char *meminfoPath, const char *statmPath)
{
    theMeminfoPath = meminfoPath ? meminfoPath : "/proc/meminfo";
    theStatmPath = statmPath ? statmPath : "/proc/self/statm";
}

MSG_Message *
SI_MemoryDisplay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

bool
SI_MemoryDisplay::onTimer(const MSG_TimerNotify &notice)
{
    // Another timer's notice is not the display's.
    if (myTimerId == 0 || notice.getId() != myTimerId)
        return false;
    // The timer has fired, so its id is forgotten before tick; otherwise the stop inside start
    // would try to remove it.
    myTimerId = 0;
    tick();
    return true;
}

void
SI_MemoryDisplay::refresh()
{
    uint64_t ramTotal = 0, ramFree = 0, swapTotal = 0, swapFree = 0, own = 0;
    if (OSgetMemoryInfo(ramTotal, ramFree, swapTotal, swapFree, own, theMeminfoPath.c_str(),
                        theStatmPath.c_str()))
    {
        // RAM and swap are added together. With a total of 16000 MB, 500 for the process and 9000
        // free, other programs get 6500; with 100, 60 and 50 the difference is -10 and shows as 0.
        uint64_t total = ramTotal + swapTotal;
        uint64_t free = ramFree + swapFree;
        // Signed, so that a process and free memory beyond the total (the
        // figures are not read at one instant) show as none, not as a
        // wrapped count.
        int64_t other = int64_t(total) - int64_t(own) - int64_t(free);
        myTotalMB = double(total) / theBytesPerMB;
        myOtherMB = other > 0 ? double(other) / theBytesPerMB : 0.0;
        myOwnMB = double(own) / theBytesPerMB;
        myFreeMB = double(free) / theBytesPerMB;
        myRamMB = double(ramTotal) / theBytesPerMB;
    }
    else
    {
        // The RAM line keeps the last figure read.
        myTotalMB = 1;
        myFreeMB = 0;
        myOwnMB = 0;
        myOtherMB = 0;
    }

    char text[256];
    std::snprintf(text, sizeof(text),
                  "Total Memory: %.1f MB\nRAM Memory: %.1f MB\nVonk Memory: %.1f MB\n"
                  "Free Memory: %.1f MB\nOther Programs: %.1f MB",
                  myTotalMB, myRamMB, myOwnMB, myFreeMB, myOtherMB);
    myHelpText = text;

    // The text form shows just the process's own size, while the meter takes all five figures.
    if (LO_Text *look = textLook())
    {
        UT_CharString size;
        UTformatSize(int64_t(own), size);
        look->setText(size.buffer());
    }
    else if (auto *meter = dynamic_cast<LO_MemoryDisplay *>(getLook()))
        meter->setFigures(myTotalMB, myFreeMB, myOwnMB, myOtherMB, myRamMB);

    // The overload with an argument asks for the redraw; it is not a call back into this method.
    refresh(UI_REFRESH_POSTED);
}

void
SI_MemoryDisplay::start()
{
    refresh();
    // One refresh timer at a time.
    stop();
    // Without a timer service the figures are read this once and not repeated.
    if (MSG_Timer *timer = MSG_Timer::get())
    {
        // From the timer's clock, so that a test clock drives it too.
        OS_Time when = timer->getTime();
        when.addSeconds(theRefreshSeconds);
        myTimerId = timer->addTimer(getAddress(), when);
    }
}

void
SI_MemoryDisplay::stop()
{
    if (myTimerId == 0)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(myTimerId);
    myTimerId = 0;
}

void
SI_MemoryDisplay::tick()
{
    // A closed display sets no new timer, so the chain ends here even if a notice arrives late.
    if (isOpen())
        start();
}

void
SI_MemoryDisplay::getNaturalSize(int &width, int &height)
{
    LO_Text *look = textLook();
    if (!look)
    {
        UI_Feel::getNaturalSize(width, height);
        return;
    }
    // Measures a fixed sample instead of the current text, so the natural size does not change
    // with the figures. A requested size that is neither 0 nor natural then replaces the measured
    // one.
    look->computeSize(width, height, theSampleText);
    if (getRequestedWidth() != 0 && !isNaturalWidth())
        width = getRequestedWidth();
    if (getRequestedHeight() != 0 && !isNaturalHeight())
        height = getRequestedHeight();
}

UI_Feel *
SI_MemoryDisplay::findFeel(RE_Event &event, int &detail)
{
    // Goes past the label's version, which returns null, so that the display can be found under
    // the pointer.
    return UI_Feel::findFeel(event, detail);
}

void
SI_MemoryDisplay::open()
{
    UI_Feel::open();
    start();
}

void
SI_MemoryDisplay::close()
{
    // The timer goes first, so that none is pending once the base class closes the feel.
    stop();
    UI_Feel::close();
}
