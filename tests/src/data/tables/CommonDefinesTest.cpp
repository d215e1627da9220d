#include "data/tables/CommonDefines.h"

#include <gtest/gtest.h>

namespace {

using Qel::Data::CommonDefines;

TEST(CommonDefinesTest, NamesMapExactlyOrToNone) {
    EXPECT_TRUE(CommonDefines::IsEmptyString(""));
    EXPECT_TRUE(CommonDefines::IsEmptyString("none"));
    EXPECT_FALSE(CommonDefines::IsEmptyString("None"));
    EXPECT_FALSE(CommonDefines::IsEmptyString(" none"));

    struct M {
        const char* tag;
        EnvMaterials m;
    };
    for (M c : {M{"metal", EnvMaterials::metal}, M{"grass", EnvMaterials::grass},
                M{"Zombie_Fire", EnvMaterials::Zombie_Fire}, M{"miss", EnvMaterials::miss},
                M{"Max", EnvMaterials::None}, M{"Metal", EnvMaterials::None}, M{"None", EnvMaterials::None},
                M{"", EnvMaterials::None}})
        EXPECT_EQ(CommonDefines::getMaterial(c.tag), c.m) << c.tag;

    struct H {
        const char* layer;
        HitObjectType t;
    };
    for (H c : {H{"Target", HitObjectType::Target}, H{"Ground", HitObjectType::Ground},
                H{"Wall", HitObjectType::Wall}, H{"Max", HitObjectType::None},
                H{"target", HitObjectType::None}, H{"", HitObjectType::None}})
        EXPECT_EQ(CommonDefines::getHitType(c.layer), c.t) << c.layer;
}

}  // namespace
