#ifndef IV_ConverterTestSupport_h
#define IV_ConverterTestSupport_h

// What the display-conversion tests share: two look-up-table plug-ins
// registered in the process, "alut" (label "A") and "blut" (label "B",
// without a setup of its own), each with a float "gain" (1, 0..4) by which it scales every value and an
// integer "level" (1, 0..10); a probe per plug-in sets its rating and what
// its setup sets, and counts its ratings and setups. A viewer state with
// a generator of a solid fake source on every buffer, the shared looks and
// the converter names filled as the tool kind's start does.

#include "IV_TestSupport.h"

#include <string>

class IS_FakeSource;
class IV_ImgGenerator;
class MSG_Message;
class OS_Stream;

struct IV_LutProbe
{
    int rating = 0;
    int rates = 0;
    int setups = 0;
    // Set by the setup when not negative.
    float setGain = -1;
    int setLevel = -1;
    // Whether the plug-in has a setup at all.
    bool hasSetup = true;
};

// Probes of "alut" (0) and "blut" (1).
extern IV_LutProbe IVlutProbes[2];

class IV_ConverterFixture : public IV_StateFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A generator of a solid one-channel float image of the value on the
    // buffer; the source stays the generator's.
    IS_FakeSource *addSource(int buffer, float value);
    // Until every generator is idle with nothing pending.
    bool settle();
    // Lines written by a save function.
    template <class T> static std::string written(T &panel, int indent = 0);
    // A saved line's action handed to the object (toggle_value for on/off).
    template <class T> bool load(T &panel, const std::string &text);

    IS_FakeSource *sources[3] = {nullptr, nullptr, nullptr};
};

#include "MSG_MessageFactory.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UT_StrStream.h"

#include <memory>

template <class T>
std::string
IV_ConverterFixture::written(T &panel, int indent)
{
    UT_StrStream os;
    EXPECT_TRUE(panel.save(indent, os));
    return os.getCharString().buffer() ? os.getCharString().buffer() : "";
}

template <class T>
bool
IV_ConverterFixture::load(T &panel, const std::string &text)
{
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get()))
        return panel.handleSetValue(*set);
    if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get()))
        return panel.handleToggle(*toggle);
    ADD_FAILURE() << "no action made of " << text;
    return false;
}

#endif
