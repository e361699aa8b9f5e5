/*
 * Checks how a preference cache is tied to its group in the manager's tree. Constructing a cache
 * makes the group under a parent path, a change in that group calls prefChanged and posts a relay
 * to the cache's listeners, and destroying the cache removes the group. The tests change values
 * through the manager or the group and then compare the call count with the texts a listener
 * recorded. Posted messages arrive only when dispatch() runs, so where that call stands decides
 * what each check can see.
 */
#include "PREF_Cache.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"
#include "PREF_Value.h"

#include <memory>

namespace {

// Counts the prefChanged calls in place of reading any values, which lets a test tell one merged
// call from several.
class CountingCache : public PREF_Cache
{
public:
    CountingCache(const PREF_Template &tmpl, const char *parent) : PREF_Cache(tmpl, parent) {}
    void prefChanged() override { ++myCalls; }
    int myCalls = 0;
};

PREF_Template
timelineTemplate()
{
    return PREFgroupTemplate("Timeline", {PREFintTemplate("Frame Horizontal Size", 10),
                                          PREFboolTemplate("Straight Lines", false),
                                          PREFfloatTemplate("Scale", 1.0f)});
}

class Cache : public PREF_Fixture
{
};

} // namespace

TEST_F(Cache, HearsChangesBelowItsGroupAndRelaysThem)
{
    PREF_Manager *mgr = PREF_Manager::get();
    CountingCache cache(timelineTemplate(), "User Interface/Settings");
    EXPECT_STREQ(cache.getGroupPath(), "User Interface/Settings/Timeline");
    // The missing parents are made, their labels being their names.
    PREF_Group *settings = mgr->findGroup("User Interface/Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->getTemplate().getLabel(), "Settings");
    EXPECT_STREQ(mgr->findGroup("User Interface")->getTemplate().getLabel(), "User Interface");
    PREF_Group *group = mgr->findGroup(cache.getGroupPath());
    ASSERT_NE(group, nullptr);

    PREF_Listener listener;
    cache.addListener(listener.address());
    const std::string relay = "pref_notify groupchange {User Interface/Settings/Timeline}";

    // A change is handled at once; the relay is posted.
    EXPECT_TRUE(group->setInt("Frame Horizontal Size", 12));
    EXPECT_EQ(cache.myCalls, 1);
    EXPECT_TRUE(listener.myReceived.empty());
    dispatch();
    EXPECT_EQ(listener.myReceived, std::vector<std::string>{relay});

    // A bloc with three changes: one prefChanged, one relay.
    listener.myReceived.clear();
    // Inside a bloc the cache's own handling waits for the queue as well: the count is still 1
    // after endBloc and becomes 2 on dispatch.
    group->beginBloc();
    group->setInt("Frame Horizontal Size", 13);
    group->setBool("Straight Lines", true);
    group->setFloat("Scale", 2.0f);
    group->endBloc();
    EXPECT_EQ(cache.myCalls, 1);
    dispatch();
    EXPECT_EQ(cache.myCalls, 2);
    EXPECT_EQ(listener.myReceived, std::vector<std::string>{relay});

    // Changes elsewhere are not its business.
    mgr->createValue("User Interface/Settings/Other")->setString("x");
    EXPECT_EQ(cache.myCalls, 2);
}

TEST_F(Cache, GroupLeavesTheTreeWithTheCache)
{
    PREF_Manager *mgr = PREF_Manager::get();
    PREF_Listener listener;
    {
        CountingCache cache(timelineTemplate(), "User Interface");
        PREF_Group *group = mgr->findGroup("User Interface/Timeline");
        ASSERT_NE(group, nullptr);
        // The listener is attached to the group itself, not to the cache, and is declared outside
        // the block so that it outlives both.
        group->addListener(listener.address());
    }
    EXPECT_EQ(mgr->findGroup("User Interface/Timeline"), nullptr);
    // No dispatch comes before this check: the removal reaches the group's listener directly while
    // the cache is being destroyed.
    EXPECT_EQ(listener.myReceived,
              std::vector<std::string>{"pref_notify itemremoved {User Interface/Timeline}"});
    // The parent that was made for the cache stays in the tree, now empty.
    EXPECT_EQ(mgr->findGroup("User Interface")->getNumChildren(), 0);

    // At the root: a root group is added, or an existing one reused, and
    // removed again with the cache.
    {
        CountingCache root(timelineTemplate(), "");
        EXPECT_STREQ(root.getGroupPath(), "Timeline");
        EXPECT_NE(mgr->findValue("Timeline/Scale"), nullptr);
        // A null parent means the root, just as the empty string does. This template has no
        // children, so finding Scale afterwards shows that the existing group was kept and not
        // replaced.
        CountingCache again(PREFgroupTemplate("Timeline"), nullptr);
        EXPECT_NE(mgr->findValue("Timeline/Scale"), nullptr);
    }
    // Locals are destroyed in reverse order, so again goes before root, and the shared group is
    // looked up after both are gone.
    EXPECT_EQ(mgr->findGroup("Timeline"), nullptr);
}

TEST_F(Cache, ValueInTheParentPathAddsNothing)
{
    PREF_Manager *mgr = PREF_Manager::get();
    ASSERT_NE(mgr->createValue("User Interface/Grid"), nullptr);
    PREF_Group *ui = mgr->findGroup("User Interface");
    {
        // Grid is a value and cannot hold children, so no group can be made below it. The cache
        // still constructs, but it has no group in the tree and hears nothing, even when Grid
        // itself changes.
        CountingCache cache(timelineTemplate(), "User Interface/Grid/Deeper");
        EXPECT_EQ(ui->getNumChildren(), 1);
        EXPECT_EQ(mgr->findGroup(cache.getGroupPath()), nullptr);
        mgr->findValue("User Interface/Grid")->setString("changed");
        EXPECT_EQ(cache.myCalls, 0);
    }
    EXPECT_NE(mgr->findValue("User Interface/Grid"), nullptr);

    // setGroupPath moves the listening, not the group.
    CountingCache cache(timelineTemplate(), "A");
    PREF_Group *other = mgr->createGroup("B/Timeline");
    cache.setGroupPath("B/Timeline");
    // The old group is still in the tree, but changes in it no longer reach the cache.
    EXPECT_NE(mgr->findGroup("A/Timeline"), nullptr);
    mgr->createValue("A/Timeline/v")->setString("x");
    EXPECT_EQ(cache.myCalls, 0);
    ASSERT_NE(other, nullptr);
    other->createValue("w")->setString("y");     // adding is a change too
    // Creating w counts once and setting it counts again, which takes the total from 0 to 2.
    EXPECT_EQ(cache.myCalls, 2);
}
