#include "UT_ClassName.h"

#include <gtest/gtest.h>

// Classes at namespace level, with digits inside and at the end.
class UTName2Probe
{
public:
    virtual ~UTName2Probe() = default;
};
class UTNameProbe42 : public UTName2Probe
{
};

TEST(UTClassName, NullDeclaredAndDynamicNames)
{
    const UTName2Probe *none = nullptr;
    EXPECT_EQ(className(none), "NULL CLASS");
    UTName2Probe plain;
    EXPECT_EQ(className(&plain), "UTName2Probe");
    UTNameProbe42 derived;
    const UTName2Probe *base = &derived;
    EXPECT_EQ(className(base), "UTNameProbe42");
    // Only the leading length digits of a stored name go.
    EXPECT_EQ(UTreadableTypeName("17IM_FeatureSurface"), "IM_FeatureSurface");
}
