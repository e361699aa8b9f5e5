// The "is_notify" messages: their text forms both ways, the refusals of bad
// texts, and what sources and converters tell their listeners.

#include "IS_ImgConverter.h"
#include "IS_ImgSource.h"
#include "IS_Notify.h"
#include "IS_NotifyError.h"
#include "MSG_MessageFactory.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"

#include "IS_TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the notifications without a generator: texts are turned into messages and back, and bare
// sources and converters notify listeners that keep copies. Only the message type has to be
// registered on top of the executioner's fixture, so no plug-ins are started. IS_Notify::start()
// needs the base set up first, and stop() runs before the base goes down. Nothing is delivered by
// hand, because the notices arrive inside the notifying call.
class ISNotify : public EXEC_Fixture
{
protected:
    void SetUp() override
    {
        EXEC_Fixture::SetUp();
        ASSERT_TRUE(IS_Notify::start());
    }
    void TearDown() override
    {
        IS_Notify::stop();
        EXEC_Fixture::TearDown();
    }
};

// Listens to a source or converter and keeps copies of what it heard.
class Listener
{
public:
    Listener() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        // The message is the sender's, so a copy is kept for checks after the call. It is copied
        // as a plain IS_Notify, so the text of an error message would not be kept.
        if (auto *n = dynamic_cast<IS_Notify *>(msg))
            myHeard.emplace_back(new IS_Notify(*n));
        return nullptr;
    }
    const MSG_Address &address() const { return myInterface.getAddress(); }
    std::vector<std::unique_ptr<IS_Notify>> myHeard;

private:
    MSG_OwnedInterface<Listener> myInterface;
};

// Answers every query with failure, since the tests use only the listener handling inherited from
// the base.
class Source : public IS_ImgSource
{
public:
    const char *getName() const override { return "s"; }
    bool getImageDesc(IM_ImgDesc &, const IM_Context &) override { return false; }
    bool getImageSize(int &, int &, const IM_Context &) override { return false; }
    bool getFrameRange(UT_FrameRange &, int, int) override { return false; }
    EXEC_ProcessNode *buildSteps(const IM_Context &, EXEC_ProcessList *) override
    {
        return nullptr;
    }
};

// Like Source, it is there only for what the base class does with listeners.
class Converter : public IS_ImgConverter
{
public:
    bool convertDesc(const IM_ImgDesc &, IM_ImgDesc &) override { return false; }
    EXEC_ProcessNode *buildSteps(const IM_Context &, const IM_ImgDesc &, EXEC_ProcessNode *,
                                 EXEC_ProcessList *) override
    {
        return nullptr;
    }
};

} // namespace

TEST_F(ISNotify, EveryKindReadsAndWritesItsName)
{
    // The order matters: the index is compared with the type code, so names[4] must be the word
    // for IMAGE_ERROR.
    const char *names[] = {"src_outofdate", "src_continuous", "cvt_outofdate", "name_changed",
                           "image_error",   "image_ready",    "bloc_begin",    "bloc_end"};
    for (int code = 0; code < 8; ++code)
    {
        SCOPED_TRACE(names[code]);
        std::string text = std::string("is_notify ") + names[code];
        // image_error is refused without a text. The braces keep the three words together as one
        // argument, and they must be there again when the message is written out.
        if (code == IS_Notify::IMAGE_ERROR)
            text += " {No such file}";
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
        ASSERT_NE(msg, nullptr);
        auto *n = dynamic_cast<IS_Notify *>(msg.get());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getType(), code);
        // None of the texts gives a range, and a message without one covers the whole time.
        EXPECT_TRUE(n->getRange().isAll());
        // Only image_error may come out as the derived class, which carries the text.
        EXPECT_EQ(dynamic_cast<IS_NotifyError *>(n) != nullptr, code == IS_Notify::IMAGE_ERROR);
        EXPECT_EQ(ISmessageText(n), text);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ISNotify, ImageErrorTakesTheSecondWord)
{
    struct Case
    {
        const char *text;
        bool made;
        const char *error;
        const char *report;
    } cases[] = {
        {"is_notify image_error", false, "", "is_notify message: image_error needs 2 arguments"},
        {"is_notify image_error {Bad file}", true, "Bad file", ""},
        {"is_notify image_error first second", true, "first", ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(c.text));
        EXPECT_EQ(msg != nullptr, c.made);
        if (msg)
        {
            // The cast relies on image_error making an IS_NotifyError, which the test of all kinds
            // checks with a dynamic_cast.
            EXPECT_STREQ(static_cast<IS_NotifyError *>(msg.get())->getError(), c.error);
        }
        // Each reading of the errors empties them, so a case sees only its own report, and an
        // empty string means that none was made.
        EXPECT_EQ(errors(), c.report);
    }
    // Made directly instead of from a text, the message starts with a stock error, the one the
    // generator's listeners see when there is nothing to build.
    IS_NotifyError fresh(IS_Notify::IMAGE_ERROR);
    EXPECT_STREQ(fresh.getError(), "Unknown error");
}

TEST_F(ISNotify, MissingAndUnknownKindsMakeNothing)
{
    struct Case
    {
        const char *text;
        const char *report;
    } cases[] = {
        {"is_notify", "is_notify message: Missing sub type"},
        {"is_notify image_done", "is_notify message: Unknown sub type image_done"},
        {"is_notify IMAGE_READY", "is_notify message: Unknown sub type IMAGE_READY"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        // The kind is matched with its case, so IMAGE_READY is as unknown as image_done. Each
        // refusal gives null and exactly one report naming the word.
        EXPECT_EQ(MSG_MessageFactory::createMessage(c.text), nullptr);
        EXPECT_EQ(errors(), c.report);
    }
}

TEST_F(ISNotify, SourcesAndConvertersTellTheirListenersAtOnce)
{
    Source source;
    // Without listeners nothing is delivered, and nothing goes wrong.
    source.notifyChanged(UT_FrameRange(UT_Frame(1.0f), UT_Frame(5.0f)), false);
    // The base answers no message.
    IS_Notify probe(IS_Notify::IMAGE_READY);
    EXPECT_EQ(source.handleMessage(&probe), nullptr);

    Listener a, b;
    source.addListener(a.address());
    source.addListener(b.address());
    // The flag picks the kind: false sends SRC_OUTOFDATE, true SRC_CONTINUOUS, each with the range
    // given.
    source.notifyChanged(UT_FrameRange(UT_Frame(10.0f), UT_Frame(19.0f)), false);
    source.notifyChanged(UT_FrameRange(UT_Frame(3.0f), UT_Frame(3.0f)), true);
    source.notifyNameChanged();
    // From here on only a hears the source: four notices in all for a, three for b.
    source.removeListener(b.address());
    source.notifyNameChanged();

    // No delivery stands between the calls and this check, so the notices must have arrived during
    // the calls themselves.
    ASSERT_EQ(a.myHeard.size(), 4u);
    ASSERT_EQ(b.myHeard.size(), 3u);
    EXPECT_EQ(a.myHeard[0]->getType(), IS_Notify::SRC_OUTOFDATE);
    EXPECT_EQ(a.myHeard[0]->getRange(), UT_FrameRange(UT_Frame(10.0f), UT_Frame(19.0f)));
    EXPECT_EQ(a.myHeard[0]->getSender(), source.getAddress());
    EXPECT_EQ(a.myHeard[1]->getType(), IS_Notify::SRC_CONTINUOUS);
    EXPECT_EQ(a.myHeard[1]->getRange(), UT_FrameRange(UT_Frame(3.0f), UT_Frame(3.0f)));
    EXPECT_EQ(a.myHeard[2]->getType(), IS_Notify::NAME_CHANGED);
    // A change of name has nothing to do with frames, so its range is the whole time.
    EXPECT_TRUE(a.myHeard[2]->getRange().isAll());

    Converter converter;
    Listener c;
    converter.addListener(c.address());
    // A converter passes no range, so its listeners must take all frames as out of date.
    converter.notifyChanged();
    ASSERT_EQ(c.myHeard.size(), 1u);
    EXPECT_EQ(c.myHeard[0]->getType(), IS_Notify::CVT_OUTOFDATE);
    EXPECT_TRUE(c.myHeard[0]->getRange().isAll());
    EXPECT_EQ(converter.handleMessage(&probe), nullptr);
}
