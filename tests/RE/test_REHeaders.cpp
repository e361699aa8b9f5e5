// The X layer's public headers, all of them, and nothing of Xlib: the names
// below are Xlib macros, and declaring them fails to compile as soon as a
// header lets Xlib through.
#include <gtest/gtest.h>

#include "RE_PublicHeaders.h"

#include <type_traits>

namespace {

enum class UI_Fill { None, Solid };
enum class UI_Answer { Success, Bool, Status, True, False, Always };

struct UI_Switch
{
    bool Bool = false;
    int Status = 0;
};

TEST(REHeaders, PublicHeadersLeaveXlibNamesFree)
{
    // The list holds the layer's headers (the event, the key codes and the
    // X11 directory's two dozen), not an empty glob.
    EXPECT_GE(RE_PUBLIC_HEADER_COUNT, 25);
    EXPECT_NE(UI_Fill::None, UI_Fill::Solid);
    EXPECT_NE(UI_Answer::True, UI_Answer::False);
    EXPECT_NE(UI_Answer::Success, UI_Answer::Always);
    UI_Switch s;
    s.Bool = true;
    s.Status = 2;
    EXPECT_TRUE(s.Bool);
    EXPECT_EQ(s.Status, 2);
#ifdef None
    ADD_FAILURE() << "None is defined";
#endif
    // The handles stand for Xlib's own types.
    static_assert(std::is_same<RE_XID, unsigned long>::value, "an XID is an unsigned long");
    static_assert(std::is_pointer<GC>::value, "GC is a pointer to an incomplete struct");
}

} // namespace
