/*
 * Checks how the router hands out addresses and resolves them, directly or through aliases, to the
 * interface that holds them. The fixture supplies the queue and its router; a TEST_Receiver takes
 * the next address when made and gives it up when destroyed. Lookups and deliveries are then tried
 * on held, aliased, looping and vacated addresses, and those that lead to nobody must give null.
 */
#include "MSG_Router.h"
#include "MSG_TestSupport.h"
#include "MSG_Undo.h"

#include <memory>

namespace {

using Router = MSG_Fixture;

TEST_F(Router, AddressesCountUpAndAreNeverReused)
{
    MSG_Router *router = queue()->getRouter();
    EXPECT_EQ(router->getAddress().getValue(), 1u);
    // The undo manager is the first interface, made by MSG_Queue::start.
    EXPECT_EQ(MSG_Undo::get()->getAddress().getValue(), 2u);

    auto a = std::make_unique<TEST_Receiver>();
    auto b = std::make_unique<TEST_Receiver>();
    uint32_t first = a->address().getValue();
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(b->address().getValue(), first + 1);

    MSG_Address gone = a->address();
    a.reset();
    EXPECT_EQ(router->findInterface(gone), nullptr);
    TEST_Receiver c;
    // The first receiver's address 3 is vacant by now, yet c gets 5, so a message still addressed
    // to 3 cannot reach a newcomer.
    EXPECT_EQ(c.address().getValue(), first + 2);

    EXPECT_EQ(router->findInterface(MSG_Address()), nullptr);
    EXPECT_EQ(router->findInterface(b->address()), &b->iface());
}

TEST_F(Router, AliasChainsAreFollowedToTheEnd)
{
    MSG_Router *router = queue()->getRouter();
    TEST_Receiver r;
    MSG_Address target = r.address();
    MSG_Address a10(1000), a20(2000), a30(3000);

    router->addAlias(a10, a20);
    router->addAlias(a20, target);
    // A lookup of 3000 takes three steps: 1000, 2000, then the receiver. No interface in this test
    // holds these high numbers.
    router->addAlias(a30, a10);

    EXPECT_EQ(router->findInterface(a10), &r.iface());
    EXPECT_EQ(router->findInterface(a30), &r.iface());

    TEST_Message ping(TEST_Message::PING);
    // Null does not tell an arrival from a miss, since a delivery into a loop gives null too. The
    // receiver's own record proves that the message came.
    EXPECT_EQ(router->deliver(&ping, a10), nullptr);
    ASSERT_EQ(r.myReceived.size(), 1u);

    // findAlias takes one step only.
    MSG_Address step = a10;
    EXPECT_TRUE(router->findAlias(step));
    EXPECT_EQ(step, a20);
    MSG_Address plain = target;
    EXPECT_FALSE(router->findAlias(plain));
    EXPECT_EQ(plain, target);

    std::vector<MSG_Address> aliases;
    router->getAliases(a20, aliases);
    EXPECT_EQ(aliases, std::vector<MSG_Address>{a10});

    // Removing the aliases of 20 removes 10 -> 20 but not 30 -> 10.
    router->removeAliases(a20);
    EXPECT_EQ(router->findInterface(a10), nullptr);
    MSG_Address still = a30;
    EXPECT_TRUE(router->findAlias(still));
    EXPECT_EQ(still, a10);
}

TEST_F(Router, AliasOfAHeldAddressChangesNothing)
{
    MSG_Router *router = queue()->getRouter();
    TEST_Receiver r, other;
    // The address still belongs to r, and the holder wins over the alias.
    router->addAlias(r.address(), other.address());
    EXPECT_EQ(router->findInterface(r.address()), &r.iface());
}

TEST_F(Router, AliasLoopsReachNobodyInsteadOfHanging)
{
    MSG_Router *router = queue()->getRouter();
    MSG_Address a(500), b(501), c(502), self(600);
    router->addAlias(a, b);
    router->addAlias(b, c);
    router->addAlias(c, a);
    router->addAlias(self, self);
    EXPECT_EQ(router->findInterface(a), nullptr);
    EXPECT_EQ(router->findInterface(self), nullptr);

    TEST_Message ping(TEST_Message::PING);
    EXPECT_EQ(router->deliver(&ping, b), nullptr);

    // An alias whose final target is gone resolves to nothing as well.
    MSG_Address stale;
    {
        TEST_Receiver r;
        stale = r.address();
    }
    router->addAlias(MSG_Address(700), stale);
    EXPECT_EQ(router->findInterface(MSG_Address(700)), nullptr);
}

TEST_F(Router, ManyInterfacesAreFoundUntilGoneWhateverWentBefore)
{
    // Thousands of interfaces, made and removed in runs that empty whole
    // stretches of addresses while their neighbours live on.
    MSG_Router *router = queue()->getRouter();
    std::vector<std::unique_ptr<TEST_Receiver>> made;
    for (int i = 0; i < 3000; ++i)
        made.push_back(std::make_unique<TEST_Receiver>());
    std::vector<MSG_Address> gone;
    // Empties indexes 0 to 1199 as one run and every third index from 2001 on, and leaves 1200 to
    // 2000 whole, so that empty, thinned and full stretches are all looked up.
    for (size_t i = 0; i < made.size(); ++i)
        if (i < 1200 || (i > 2000 && i % 3 == 0))
        {
            gone.push_back(made[i]->address());
            made[i].reset();
        }
    for (const MSG_Address &a : gone)
        EXPECT_EQ(router->findInterface(a), nullptr) << a.getValue();
    for (auto &r : made)
    {
        if (!r)
            continue;
        ASSERT_EQ(router->findInterface(r->address()), &r->iface()) << r->address().getValue();
    }
    // Later interfaces are found too, and an address beyond the last given
    // out is nobody's.
    TEST_Receiver later;
    EXPECT_EQ(router->findInterface(later.address()), &later.iface());
    EXPECT_EQ(router->findInterface(MSG_Address(later.address().getValue() + 100000)), nullptr);
    TEST_Message ping(TEST_Message::PING);
    EXPECT_EQ(router->deliver(&ping, gone.front()), nullptr);
}

} // namespace
