#ifndef SI_MemoryDisplay_h
#define SI_MemoryDisplay_h

#include "SI_Label.h"
#include "UT_CharString.h"

class MSG_TimerNotify;
template <class T>
class MSG_Handlers;

// A small status widget that shows how much memory the application uses:
// in its text form the size of this process ("512M"), in its meter form a
// bar of the total, free, own and other programs' memory. Its help tag is
// a five-line account in megabytes. It reads the figures once when built,
// at once when opened and every second while open.
class SI_MemoryDisplay : public SI_Label
{
public:
    explicit SI_MemoryDisplay(bool meter);
    ~SI_MemoryDisplay() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    const char *getHelpTag() const override { return myHelpText.buffer() ? myHelpText.buffer() : ""; }
    // The text form is as wide as its look with the widest compact size,
    // "0000GM"; a requested size replaces it.
    void getNaturalSize(int &width, int &height) override;
    // Unlike a label, found by hit tests, so that its help tag can show.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void open() override;
    void close() override;

    // Reads the figures and updates the text or the meter.
    void refresh();
    // Refreshes and sets the timer for the next refresh a second later.
    void start();
    void stop();
    // A timer notice: refreshes and goes on only while open.
    void tick();

    bool isMeter() const { return myMeter; }
    bool isTimerPending() const { return myTimerId != 0; }
    double getTotalMB() const { return myTotalMB; }
    double getFreeMB() const { return myFreeMB; }
    double getOwnMB() const { return myOwnMB; }
    double getOtherMB() const { return myOtherMB; }
    double getRamMB() const { return myRamMB; }

    // The files the figures are read from, for tests; null gives the
    // kernel's.
    static void setMemoryFiles(const char *meminfoPath, const char *statmPath);

    using UI_Feel::refresh;

private:
    bool onTimer(const MSG_TimerNotify &notice);

    static const MSG_Handlers<SI_MemoryDisplay> theHandlers;

    bool myMeter;
    int myTimerId = 0;
    double myTotalMB = 1;
    double myFreeMB = 0;
    double myOwnMB = 0;
    double myOtherMB = 0;
    double myRamMB = 0;
    UT_CharString myHelpText;
};

#endif
