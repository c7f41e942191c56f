#include "entities/Effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entities/DrawPass.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  PlayerWorld w;
  Game& g = w.g();

  void SetUp() override {
    w.Hover(6000, 6000, 200);
    // Stand-ins for the pictures, so that the draws can be told apart.
    for (size_t i = 0; i < 3; ++i) {
      g.gfx.ui.explosion[i].name = "Explosion" + std::to_string(i + 1);
      g.gfx.ui.explosionShadow[i].name = "ExplosionShadow" + std::to_string(i + 1);
      g.gfx.ui.bullet[i].name = "Bullet" + std::to_string(i + 1);
      g.gfx.ui.bulletShadow[i].name = "BulletShadow" + std::to_string(i + 1);
    }
  }

  // The draw calls of one draw list pass.
  std::vector<DrawCall> Draw() {
    w.surface.BeginFrame();
    DrawListPass(g);
    std::vector<DrawCall> out;
    for (const DrawCall& c : w.recorder.calls)
      if (c.image != nullptr && c.image->name.rfind("Explosion", 0) == 0) out.push_back(c);
      else if (c.image != nullptr && c.image->name.rfind("Bullet", 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<DrawCall> DrawsOf(const std::string& name) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : Draw())
      if (c.image->name == name) out.push_back(c);
    return out;
  }
};

TEST_F(EffectsTest, KindTable) {
  EXPECT_EQ(ExplosionFrames(1), 10);
  EXPECT_EQ(ExplosionStyle(1), kStyleAdditive);
  EXPECT_EQ(ExplosionFrames(2), 0);
  EXPECT_EQ(ExplosionStyle(2), kStyleRing);
  EXPECT_EQ(ExplosionFrames(3), 10);
  EXPECT_EQ(ExplosionStyle(3), kStyleDarken);
  EXPECT_EQ(ExplosionFrames(0) + ExplosionFrames(4) + ExplosionStyle(4), 0);
}

TEST_F(EffectsTest, AnExplosionLivesItsFramesAndGoes) {
  struct Case {
    float start;
    int drawn;
  };
  for (const Case c : {Case{1.0f, 18}, Case{5.0f, 10}}) {
    ClearEffects(g.world);
    const Effect* e = AddExplosionEffect(g, 1, 3000, 3000, c.start, 100);
    EXPECT_EQ(e->FrameLimit, 10);
    EXPECT_EQ(e->Style, kStyleAdditive);
    g.shell.FrameFactor = 1;
    std::vector<int> patterns;
    for (int frame = 1; frame <= 40 && !g.world.effectList.Empty(); ++frame) {
      UpdateEffects(g);
      for (const DrawCall& d : DrawsOf("Explosion1")) patterns.push_back(d.pattern);
    }
    ASSERT_EQ(static_cast<int>(patterns.size()), c.drawn) << c.start;
    EXPECT_EQ(patterns.back(), 9);
    if (c.start == 1.0f) {
      EXPECT_EQ(patterns.front(), 0);  // 1.5 rounds to even
    }
  }
}

TEST_F(EffectsTest, ARingGrowsFadesAndGoes) {
  AddRingEffect(g, 4200, 3000, 0, 64, 512, 5.0f);
  g.shell.FrameFactor = 1;
  int drawn = 0, updates = 0;
  while (!g.world.effectList.Empty() && updates < 200) {
    UpdateEffects(g);
    ++updates;
    const std::vector<DrawCall> d = Draw();
    if (d.empty()) continue;
    ++drawn;
    ASSERT_EQ(d.size(), 1u);  // no shadow under a ring
    EXPECT_EQ(d[0].blend, 0x103u);
    EXPECT_EQ(d[0].angle, 0);
  }
  EXPECT_EQ(drawn, 89);
  EXPECT_EQ(updates, 90);

  struct Case {
    float size;
    uint32_t color;
  };
  for (const Case c : {Case{64, 0x38FFFFFF}, Case{512, 0x15FFFFFF}, Case{100, 0x2A999999}, Case{0, 0}})
    EXPECT_EQ(RingColor(c.size, 512), c.color) << c.size;
}

TEST_F(EffectsTest, TheRoofUnderAnExplosionCarriesItsShadow) {
  struct Case {
    float bridgeX;        // 0: no bridge
    uint16_t bridgeFlags;
    int32_t x;
    uint16_t roof, shadow;
  };
  // The deck's top is at 140; the explosion is 60 above it, so the point looked at lies
  // (60 + 40) div 6 = 16 down and right.
  const Case cases[] = {
      {3000, 0, 3000, 140, 10},
      {0, 0, 3000, 0, 33},                               // open ground at height 0
      {3000, entity_flag::kInactive, 3000, 0, 33},       // an inactive deck is not there
      {3040, 0, 3000, 0, 33},                            // the point looked at misses the deck
      {0, 0, 4900, 0, 28},                               // the slope is 30 high there
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    if (c.bridgeX != 0) {
      SVehicle* deck = w.AddBlock(1, c.bridgeX, 3000, 100, 40, 4, 20);
      deck->Flags |= c.bridgeFlags;
    }
    const Effect* e = AddExplosionEffect(g, 1, c.x, 3000, 1, 200);
    EXPECT_EQ(e->RoofBelow, c.roof) << c.bridgeX;
    EXPECT_EQ(e->ShadowOffset, c.shadow) << c.bridgeX;
  }
  // Below the ground the shadow offset wraps round, out of sight.
  EXPECT_GT(AddExplosionEffect(g, 1, 5150, 3000, 1, 0)->ShadowOffset, 60000);  // 105 high there
}

TEST_F(EffectsTest, ShadowsFadeWithTheNight) {
  AddExplosionEffect(g, 3, 3000, 3000, 1, 200);
  struct Case {
    float darkness;
    uint32_t color;
  };
  for (const Case c : {Case{0, 0xFFFFFF}, Case{12.4f, 0x0F0F0F}, Case{12.5f, 0x0F0F0F}, Case{13, 0}}) {
    g.weather.Darkness = c.darkness;
    const std::vector<DrawCall> shadow = DrawsOf("ExplosionShadow3");
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].color, c.color) << c.darkness;
    EXPECT_EQ(shadow[0].blend, blend::kDarken);
  }
}

TEST_F(EffectsTest, ExplosionsAndSmokeDrawInTheirStyles) {
  g.camera.CamX = 2900;
  g.camera.CamY = 2800;
  const Effect* fire = AddExplosionEffect(g, 1, 3000, 3000, 3.0f, 60);
  AddExplosionEffect(g, 3, 3000, 3000, 1.0f, 60);
  const std::vector<DrawCall> f = DrawsOf("Explosion1");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].op, DrawOp::kDrawImageRotatedTinted);
  EXPECT_EQ(f[0].blend, blend::kAdd);
  EXPECT_EQ(f[0].color, 0xFFFFFFu);
  EXPECT_EQ(f[0].x, 100);
  EXPECT_EQ(f[0].y, 200);
  EXPECT_EQ(f[0].scale, 256);
  EXPECT_EQ(f[0].pattern, 2);
  EXPECT_EQ(f[0].angle, fire->Rotation);
  const std::vector<DrawCall> shadow = DrawsOf("ExplosionShadow1");
  ASSERT_EQ(shadow.size(), 1u);
  EXPECT_EQ(shadow[0].x, 110);  // 60 high over flat ground: 10 down and right
  const std::vector<DrawCall> smoke = DrawsOf("Explosion3");
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_EQ(smoke[0].op, DrawOp::kDrawImageRotated);
  EXPECT_EQ(smoke[0].blend, blend::kDarken);

  // Kinds and styles outside the table draw nothing.
  ClearEffects(g.world);
  AddEffect(g, 4, 3000, 3000, 1, 10, 1, 60, 0, 256, 256, 0);
  AddEffect(g, 1, 3000, 3000, 1, 10, 9, 60, 0, 256, 256, 0);
  const std::vector<DrawCall> none = Draw();
  ASSERT_EQ(none.size(), 1u);  // the second one's shadow only
  EXPECT_EQ(none[0].image->name, "ExplosionShadow1");
}

TEST_F(EffectsTest, ProjectilesPointTheirPicturesBackwards) {
  g.camera.CamX = 2900;
  g.camera.CamY = 2800;
  Projectile* p = AddProjectile(g, -1, 2, 2, 3000, 3000, 0, 255, 0, 0, 0, 30, 100, 0, 0, 0, 0, 0, 0);
  p->ShadowOffset = 7;
  std::vector<DrawCall> d = Draw();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].image->name, "BulletShadow2");
  EXPECT_EQ(d[0].angle, 128);
  EXPECT_EQ(d[0].x, 107);
  EXPECT_EQ(d[0].y, 207);
  EXPECT_EQ(d[0].blend, blend::kDarken);
  EXPECT_EQ(d[1].image->name, "Bullet2");
  EXPECT_EQ(d[1].angle, 128);
  EXPECT_EQ(d[1].x, 100);
  EXPECT_EQ(d[1].blend, blend::kAlpha);
  p->Heading = 90;
  EXPECT_EQ(Draw()[1].angle, 192);
  // A picture number with no picture draws nothing.
  p->ShotImage = 0;
  EXPECT_TRUE(Draw().empty());
  p->ShotImage = 4;
  EXPECT_TRUE(Draw().empty());
}

// The explosions of a burst go into the draw list where sorting each in on its own would put them,
// among things above, below and level with them.
TEST_F(EffectsTest, ABurstSortsInLikeItsExplosionsOneByOne) {
  struct Entry {
    int kind;
    float key, frame;
    int rotation;
    bool operator==(const Entry&) const = default;
  };
  auto drawOrder = [&] {
    std::vector<Entry> order;
    for (const DrawEntry* d : g.world.drawList) {
      const Effect* fx = d->Fx();
      order.push_back({d->DrawKind, DrawKey(*d), fx != nullptr ? fx->AnimFrame : 0, fx != nullptr ? fx->Rotation : 0});
    }
    return order;
  };
  auto scenery = [&] {
    ClearEffects(g.world);
    for (const uint16_t h : {300, 40, 120, 60, 200, 60, 10}) AddExplosionEffect(g, 3, 3000, 3000, 1, h);
  };
  const uint32_t seed = g.random.Seed();
  scenery();
  ScatterExplosions(g, 6, 1, 30, 3000, 3000, 60);
  const std::vector<Entry> burst = drawOrder();
  // The same draws of the dice, each explosion sorted in by itself.
  g.random.Seed(seed);
  scenery();
  for (int i = 0; i < 6; ++i) {
    const double a = g.random.Next(360), r = g.random.Next(30);
    const float start = static_cast<float>(g.random.Next(ExplosionFrames(1) / 2) + 1);
    AddExplosionEffect(g, 1, static_cast<int32_t>(3000 + std::cos(a) * r), static_cast<int32_t>(3000 + std::sin(a) * r),
                       start, 60);
  }
  EXPECT_EQ(burst, drawOrder());
  EXPECT_EQ(burst.size(), 14u);  // the helicopter, the scenery and the burst
}

TEST_F(EffectsTest, RingsSortBelowEverythingStanding) {
  g.player.PlayerAltitude = 0;
  ResortDrawEntry(g.world, g.player.DrawEntry);
  w.AddBlock(1, 3000, 3000, 0, 10, 4, 10);
  AddProjectile(g, -1, 2, 1, 3000, 3000, 0, 255, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0);
  AddExplosionEffect(g, 1, 3000, 3000, 1, 0);
  const Effect* ring = AddRingEffect(g, 3000, 3000, 900, 64, 512, 5);
  EXPECT_EQ(g.world.drawList.First()->Object, ring);
}

TEST_F(EffectsTest, TheHelicopterSpraysWaterAndSmokes) {
  // Low over shallow water: a spray ring at the ground point.
  w.Hover(4200, 3000, 50);
  w.Step();
  ASSERT_EQ(g.world.effectList.Size(), 1u);
  const Effect* spray = g.world.effectList.First();
  EXPECT_EQ(spray->EffectKind, kWaterRing);
  EXPECT_NEAR(spray->Size, 320 - 50, 1e-3);
  ClearEffects(g.world);

  // Burning over land: a puff of the debris kind every frame, near the helicopter.
  w.Hover(3000, 3000, 200);
  g.player.PlayerFlags |= player_flag::kBurning;
  w.Step(3);
  ASSERT_EQ(g.world.effectList.Size(), 3u);
  for (const Effect* e : g.world.effectList) {
    EXPECT_EQ(e->EffectKind, g.player.DebrisKind);
    EXPECT_LE(std::abs(e->X - 3000), 41);
    EXPECT_EQ(e->Height, 200);
  }
}

}  // namespace
}  // namespace orbane::testing
