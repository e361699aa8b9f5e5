#include "LO_TestSupport.h"

#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "UT_CharString.h"

#include <cmath>

void
LO_Fixture::SetUp()
{
    RE_Fixture::SetUp();
    startServer();
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
}

void
LO_Fixture::TearDown()
{
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    PREF_Manager::stop();
    RE_Fixture::TearDown();
}

PREF_Group *
LO_Fixture::theme()
{
    return PREF_Manager::get()->findGroup(LO_AttrCache::getGroupName());
}

::testing::AssertionResult
sameColor(const UT_Color &a, const UT_Color &b)
{
    bool same = a.getType() == b.getType();
    for (int i = 0; same && i < 3; ++i)
        same = std::fabs(a[i] - b[i]) < 0.0001f;
    if (same)
        return ::testing::AssertionSuccess();
    UT_CharString ta, tb;
    a.toString(ta);
    b.toString(tb);
    return ::testing::AssertionFailure() << ta.buffer() << " is not " << tb.buffer();
}
