/*
 * Drives the rendering components through the fixture's world and checks what they report back:
 * shader values, materials, bounds, bones, combined meshes, particles, primitives and the sky.
 * Most tests build objects, set them up through components and read the result at once; the
 * particle tests also advance game time with Step, because their outcome hangs on the clock. State
 * that belongs to the whole world, such as the shader globals, the render settings and physics, is
 * reached through Of(world). Comparing pointers is how the tests tell a shared material or mesh
 * from a copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/particles.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/text/text_generator.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class RenderTest : public test::EngineTest {
 protected:
  // Raises the cap on a single frame's time to 10 s, so that the steps of 0.5 s and 2 s taken
  // below count in full whatever the usual cap is.
  RenderTest() { world.Time().SetMaximumDeltaTime(10.0f); }
};

TEST_F(RenderTest, ShaderValuesByNameOrIdAndKeywords) {
  EXPECT_EQ(ShaderPropertyId("_lightColor"), ShaderPropertyId("_lightColor"));
  EXPECT_NE(ShaderPropertyId("_lightColor"), ShaderPropertyId("_shadowColor"));
  EXPECT_EQ(ShaderPropertyName(ShaderPropertyId("_gain")), "_gain");

  ShaderGlobals& globals = ShaderGlobals::Of(world);
  // The id is looked up once and the value is set by id but read back by name below, so both ways
  // must lead to the same slot.
  const int lightPower = ShaderPropertyId("_lightPower");
  globals.SetFloat(lightPower, 0.7f);
  globals.SetColor("_lightColor", Color::Red());
  globals.SetVector("_gammaAdj", {0.1f, 0.2f, 0.3f, 0});
  globals.SetInt("_UseGround", 1);
  auto rt = std::make_shared<RenderTexture>("shadow", 1024, 1024, 16);
  globals.SetTexture("_shadowTxr", rt);
  EXPECT_FLOAT_EQ(globals.GetFloat("_lightPower"), 0.7f);
  EXPECT_TRUE(globals.GetColor(ShaderPropertyId("_lightColor")) == Color::Red());
  EXPECT_TRUE(globals.GetVector("_gammaAdj").XYZ() == Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(globals.GetFloat("_UseGround"), 1.0f);  // an int reads as a float
  EXPECT_EQ(globals.GetTexture("_shadowTxr"), rt);
  EXPECT_FALSE(globals.Has("_never"));
  EXPECT_EQ(globals.GetFloat("_never"), 0.0f);
  EXPECT_EQ(globals.GetTexture("_lightPower"), nullptr);  // another kind reads as none
  globals.EnableKeyword("_NIGHTMODE_ON");
  EXPECT_TRUE(globals.IsKeywordEnabled("_NIGHTMODE_ON"));
  globals.DisableKeyword("_NIGHTMODE_ON");
  EXPECT_FALSE(globals.IsKeywordEnabled("_NIGHTMODE_ON"));
  globals.SetGlobalMaximumLOD(400);
  // Asked through a new Of(world) and not through the reference above: the setting lives with the
  // world.
  EXPECT_EQ(ShaderGlobals::Of(world).GlobalMaximumLOD(), 400);
}

TEST_F(RenderTest, MaterialsAreSharedUntilARendererTakesItsOwn) {
  auto shared = std::make_shared<Material>("Body", "Game/Skin");
  shared->SetFloat("_transparency", 1.0f);
  MeshRenderer& a = world.CreateObject("A").AddComponent<MeshRenderer>();
  MeshRenderer& b = world.CreateObject("B").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  // GetMaterial is the call that makes the copy: the first one clones the shared material and
  // keeps the clone on the renderer, later ones return that clone. SharedMaterial only looks,
  // which is why b is checked with it further down; GetMaterial there would give b a copy of its
  // own.
  const std::shared_ptr<Material> own = a.GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Body (Instance)");
  EXPECT_EQ(own->ShaderName(), "Game/Skin");
  EXPECT_EQ(a.GetMaterial(), own);  // made once
  own->SetFloat("_transparency", 0.25f);
  own->SetShaderPassEnabled("Always", false);
  own->EnableKeyword("_ASSETTYPE_BODY");
  EXPECT_FLOAT_EQ(shared->GetFloat("_transparency"), 1.0f);
  EXPECT_TRUE(shared->GetShaderPassEnabled("Always"));
  EXPECT_FALSE(own->GetShaderPassEnabled("Always"));
  // A pass that was never mentioned counts as enabled.
  EXPECT_TRUE(own->GetShaderPassEnabled("ShadowCaster"));
  EXPECT_FALSE(shared->IsKeywordEnabled("_ASSETTYPE_BODY"));
  EXPECT_EQ(b.SharedMaterial(), shared);
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_FALSE(b.HasOwnMaterial());

  // A copy keeps the same material until it takes its own.
  MeshRenderer& copy = world.Instantiate(a);
  EXPECT_EQ(copy.SharedMaterial(), own);
  // Must be asked before the next line, since GetMaterial ends the sharing.
  EXPECT_FALSE(copy.HasOwnMaterial());
  EXPECT_NE(copy.GetMaterial(), own);
  // The suffix is added to the name of the material that was cloned, here "Body (Instance)", so a
  // copy of a copy carries it twice.
  EXPECT_EQ(copy.GetMaterial()->Name(), "Body (Instance) (Instance)");

  MeshRenderer& none = world.CreateObject("None").AddComponent<MeshRenderer>();
  EXPECT_EQ(none.GetMaterial(), nullptr);
  EXPECT_TRUE(none.GetMaterials().empty());
}

TEST_F(RenderTest, RenderersBoundsInTheWorld) {
  GameObject& o = world.CreateObject("Box");
  o.GetTransform().SetPosition({10, 0, 0});
  o.GetTransform().SetLocalScale({2, 2, 2});
  o.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  MeshRenderer& mesh = o.AddComponent<MeshRenderer>();
  // Centre (1, 0, 0) and size (2, 4, 6) become (2, 0, 0) and (4, 8, 12) when scaled, then (0, 0,
  // -2) and (12, 8, 4) when turned, which swaps the x and z sizes. The position is added last and
  // moves only the centre.
  mesh.SetMesh(std::make_shared<Mesh>("box", Bounds({1, 0, 0}, {2, 4, 6})));
  const Bounds b = mesh.WorldBounds();
  // A quarter turn takes local +x to -z; the scale doubles everything.
  EXPECT_TRUE(b.center == Vector3(10, 0, -2));
  EXPECT_TRUE(b.Size() == Vector3(12, 8, 4));

  SpriteRenderer& sprite = world.CreateObject("Sprite").AddComponent<SpriteRenderer>();
  auto texture = std::make_shared<Texture2D>("icons", 256, 256);
  // At 100 pixels a unit the 200 by 100 rectangle is 2 by 1 units. The pivot (0, 0) is a corner of
  // the sprite, so the centre lies half the size away from the object, at (1, 0.5).
  sprite.SetSprite(std::make_shared<Sprite>("hunger", texture, Rect(0, 0, 200, 100), Vector2(0, 0)));
  EXPECT_TRUE(sprite.WorldBounds().center == Vector3(1, 0.5f, 0));
  EXPECT_TRUE(sprite.WorldBounds().Size() == Vector3(2, 1, 0));
  // The fill amount is held between 0 and 1: values outside are moved to the nearer end, not
  // refused.
  sprite.SetFillAmount(1.5f);
  EXPECT_EQ(sprite.GetFillAmount(), 1.0f);
  sprite.SetFillAmount(-1);
  EXPECT_EQ(sprite.GetFillAmount(), 0.0f);

  LineRenderer& line = world.CreateObject("Way").AddComponent<LineRenderer>();
  // The box takes the least and the greatest of each axis over all the points: x from -2 to 4, y
  // from 0 to 1, z from 0 to 2. No single point is a corner of it.
  line.SetPositions({{0, 0, 0}, {4, 0, 2}, {-2, 1, 0}});
  EXPECT_TRUE(line.WorldBounds().Min() == Vector3(-2, 0, 0));
  EXPECT_TRUE(line.WorldBounds().Max() == Vector3(4, 1, 2));
  // Shortening the line drops points from the end, so index 1 keeps its value and index 2 is out
  // of range.
  line.SetPositionCount(2);
  EXPECT_TRUE(line.GetPosition(1) == Vector3(4, 0, 2));
  EXPECT_THROW(line.GetPosition(2), std::out_of_range);
}

TEST_F(RenderTest, TextMeshesMeasureByTheirMetricsAndAnchor) {
  TextMesh& text = world.CreateObject("Damage").AddComponent<TextMesh>();
  text.SetText("12\n3456");
  text.SetFontSize(20);
  text.SetCharacterSize(0.5f);  // one em is a unit
  text.SetMetrics(&SimpleTextMetrics::Shared());  // half an em a character: round numbers
  // The anchor names the point of the text block that sits on the object's origin. The longest
  // line has four characters of half a unit and there are two lines of one unit, so the block is 2
  // by 2; hung by its upper left corner, its centre is at (1, -1).
  struct Case {
    TextAnchor anchor;
    Vector3 center;
  } cases[] = {{TextAnchor::UpperLeft, {1, -1, 0}},   {TextAnchor::MiddleCenter, {0, 0, 0}},
               {TextAnchor::LowerRight, {-1, 1, 0}}, {TextAnchor::UpperCenter, {0, -1, 0}}};
  for (const Case& c : cases) {
    text.SetAnchor(c.anchor);
    EXPECT_TRUE(text.LocalBounds().center == c.center) << static_cast<int>(c.anchor);
    EXPECT_TRUE(text.LocalBounds().Size() == Vector3(2, 2, 0));  // four characters wide, two lines
  }
  // Three characters but five bytes in UTF-8: the width is 3 x 0.5 = 1.5, where counting bytes
  // would give 2.5.
  text.SetText("héé");  // characters, not bytes
  EXPECT_FLOAT_EQ(text.LocalBounds().Size().x, 1.5f);

  // One em for each byte, so "abc" measures 3 units at this scale. The text mesh is handed only a
  // pointer, so this object has to live for as long as it is set; the metrics are put back to null
  // before it goes out of scope.
  struct Wide final : TextMetrics {
    Vector2 Measure(std::string_view t) const override { return {static_cast<float>(t.size()), 1}; }
  } wide;
  text.SetMetrics(&wide);
  text.SetText("abc");
  EXPECT_FLOAT_EQ(text.LocalBounds().Size().x, 3.0f);
  text.SetText("");
  text.SetMetrics(nullptr);
  EXPECT_TRUE(text.LocalBounds().Size() == Vector3(0, 0, 0));
}

// By default a text mesh measures what the installed fonts draw: proportional widths that the
// text generator agrees with, so a centred label is centred on its glyphs.
TEST_F(RenderTest, TextMeshesMeasureOnTheInstalledFonts) {
  TextMesh& text = world.CreateObject("Miss").AddComponent<TextMesh>();
  text.SetFontSize(50);
  text.SetCharacterSize(0.2f);  // one em is a unit
  text.SetAnchor(TextAnchor::MiddleCenter);
  // Each call replaces the text before measuring it, so the centre checked below is that of
  // "EVASION", the last text measured.
  const auto width = [&](const char* s) {
    text.SetText(s);
    return text.LocalBounds().Size().x;
  };
  // Both strings have four characters, so a fixed advance would make them equally wide.
  EXPECT_LT(width("iiii"), 0.5f * width("WWWW")) << "no fixed advance";
  TextGenerator generator;
  TextSettings settings;
  // The generator measures in pixels at size 200; dividing its width by 200 gives ems, which
  // compare directly with the mesh, where one em is one unit.
  settings.FontSize = 200;
  settings.HorizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(width("EVASION"), generator.PreferredWidth("EVASION", settings) / 200.0f, 1e-4f);
  EXPECT_TRUE(text.LocalBounds().center == Vector3::Zero());
  // The comma operator sets the text first and then yields the height, so the measurement is of
  // the new text.
  const float oneLine = (text.SetText("a"), text.LocalBounds().Size().y);
  EXPECT_GT(oneLine, 1.0f) << "a line is the face's line spacing, more than an em";
  EXPECT_NEAR((text.SetText("a\nb\nc"), text.LocalBounds().Size().y), 3.0f * oneLine, 1e-4f);
}

TEST_F(RenderTest, SkinnedRenderersBindBonesByName) {
  GameObject& rig = world.CreateObject("Rig");
  GameObject& hips = world.CreateObject("Hips", &rig.GetTransform());
  world.CreateObject("Spine", &hips.GetTransform());
  SkinnedMeshRenderer& skin = world.CreateObject("Chest").AddComponent<SkinnedMeshRenderer>();
  // Names are searched at every depth under the rig: Spine is a grandchild. The bones keep the
  // order of the names, and a name that is not found is returned and leaves a null in its place,
  // so the indexes of the others do not shift.
  const auto missing = skin.BindBones(rig.GetTransform(), {"Spine", "Hips", "Tail"});
  EXPECT_EQ(missing, (std::vector<std::string>{"Tail"}));
  ASSERT_EQ(skin.Bones().size(), 3u);
  EXPECT_EQ(skin.Bones()[1], &hips.GetTransform());
  EXPECT_EQ(skin.Bones()[2], nullptr);
  EXPECT_EQ(skin.FindBone("Spine")->Name(), "Spine");
  EXPECT_EQ(skin.FindBone("Tail"), nullptr);
}

TEST_F(RenderTest, CombiningMeshesIsUndone) {
  GameObject& body = world.CreateObject("Body");
  SkinnedMeshCombiner& combiner = body.AddComponent<SkinnedMeshCombiner>();
  SkinnedMeshRenderer& head = world.CreateObject("Head", &body.GetTransform()).AddComponent<SkinnedMeshRenderer>();
  SkinnedMeshRenderer& hand = world.CreateObject("Hand", &body.GetTransform()).AddComponent<SkinnedMeshRenderer>();
  combiner.AddToIgnore(hand);
  combiner.CombineMeshes();
  EXPECT_TRUE(combiner.IsCombined());
  EXPECT_TRUE(head.IsCombined());
  EXPECT_FALSE(hand.IsCombined());
  EXPECT_EQ(combiner.CombinedRenderers(), (std::vector<SkinnedMeshRenderer*>{&head}));
  combiner.RemoveFromIgnore(hand);  // counts from the next combine
  // Combining while already combined takes in nothing new. The hand stays out, though no longer
  // ignored, until an undo has cleared the set and the next combine builds it afresh.
  combiner.CombineMeshes();
  EXPECT_FALSE(hand.IsCombined());
  combiner.UndoCombineMeshes();
  EXPECT_FALSE(combiner.IsCombined());
  EXPECT_FALSE(head.IsCombined());
  combiner.CombineMeshes();
  EXPECT_TRUE(hand.IsCombined());

  // Only the body is passed, yet the head below it is marked as batched: the call reaches down to
  // the children.
  GameObject* objects[] = {&body};
  StaticBatching::Combine(objects, body);
  EXPECT_TRUE(head.IsStaticBatched());
}

// Sits on the same object as the particle system, where the Callback stop action finds it, and
// counts how often it is told of a stop.
class Receiver : public Component, public ParticleStopReceiver {
 public:
  void OnParticleSystemStopped() override { ++stops; }
  int stops = 0;
};

TEST_F(RenderTest, ParticleSystemsStopOnTheClock) {
  struct Case {
    const char* name;
    bool loop;
    float duration, lifetime;
    // A system that does not loop is alive for its duration plus the lifetime of its last
    // particles. For "once" that is 1.0 + 0.5 = 1.5 s, so it is dead after the third frame; with
    // no lifetime it is dead after the second, at 1.0 s.
    std::vector<bool> alive;  // after each frame of 0.5 s
  } cases[] = {
      {"once", false, 1.0f, 0.5f, {true, true, false, false}},
      {"no lifetime", false, 1.0f, 0.0f, {true, false, false}},
      {"looping", true, 0.5f, 0.5f, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = world.CreateObject(c.name);
    // Kept inactive while it is set up, so that playing on awake starts with the duration,
    // lifetime and stop action of the case and not with the defaults.
    o.SetActive(false);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    Receiver& r = o.AddComponent<Receiver>();
    p.SetLoop(c.loop);
    p.SetDuration(c.duration);
    p.SetStartLifetime(c.lifetime);
    p.SetStopAction(ParticleStopAction::Callback);
    o.SetActive(true);  // plays on awake
    for (std::size_t i = 0; i < c.alive.size(); ++i) {
      Step(0.5f);
      EXPECT_EQ(p.IsAlive(), c.alive[i]) << "after frame " << i + 1;
    }
    // The cases that end run at least one frame more after their end, so a count of 1 also shows
    // that the callback is not repeated.
    EXPECT_EQ(r.stops, c.loop ? 0 : 1);
    world.DestroyImmediate(o);
  }
}

TEST_F(RenderTest, StoppingAParticleSystemAndItsStopActions) {
  GameObject& o = world.CreateObject("Smoke");
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  ParticleSystem& child = world.CreateObject("Sparks", &o.GetTransform()).AddComponent<ParticleSystem>();
  p.SetStartLifetime(1.0f);
  Step(0.5f);
  // Stop reaches the children too by default and ends only the emitting. With the stop at 0.5 s
  // and a lifetime of 1 s the last particles go at 1.5 s, two half-second steps later; until then
  // the system still counts as playing.
  p.Stop();  // the particles live on for their lifetime
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_FALSE(child.IsEmitting());
  EXPECT_TRUE(p.IsPlaying());
  Step(0.5f);
  EXPECT_TRUE(p.IsAlive());
  Step(0.5f);
  EXPECT_FALSE(p.IsAlive());
  EXPECT_TRUE(child.IsAlive());  // its own lifetime of 5 s

  p.Play(false);
  // The false leaves the children out. A paused system holds its time at 0 through the 2 s step,
  // and Play afterwards carries on from there.
  p.Pause(false);
  Step(2.0f);
  EXPECT_TRUE(p.IsAlive());
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FLOAT_EQ(p.Time(), 0.0f);
  p.Play(false);  // goes on
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.Time(), 0.5f);

  // Once the Destroy action has run, o and p must not be touched. The Ref can still be asked, and
  // reads as false when its object is gone.
  const Ref<GameObject> smoke = &o;
  p.SetStopAction(ParticleStopAction::Destroy);
  p.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(p.IsAlive());
  Step(0.1f);
  EXPECT_FALSE(smoke);

  GameObject& fire = world.CreateObject("Fire");
  ParticleSystem& f = fire.AddComponent<ParticleSystem>();
  f.SetStopAction(ParticleStopAction::Disable);
  // Clear removes the particles but does not stop the system, so the stop action is not due.
  f.Clear();
  EXPECT_TRUE(fire.ActiveSelf());  // still emitting
  // With emission stopped and the particles cleared nothing is left to wait for, so Disable takes
  // effect within the call, without a step.
  f.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(fire.ActiveSelf());
}

// The built-in cube is seen and met: drawn over the shared unit mesh, and hit by rays.
TEST_F(RenderTest, ABuiltInCubeIsDrawnAndCollides) {
  GameObject& cube = CreatePrimitive(world, PrimitiveType::Cube);
  cube.GetTransform().SetPosition({3, 0, 0});
  EXPECT_EQ(cube.Name(), "Cube");
  MeshRenderer* renderer = cube.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetMesh(), BuiltinMesh(world, PrimitiveType::Cube));
  EXPECT_EQ(renderer->SharedMaterial()->Name(), "Default-Material");
  EXPECT_TRUE(renderer->WorldBounds().Size() == Vector3::One());
  EXPECT_TRUE(renderer->WorldBounds().center == Vector3(3, 0, 0));

  // The cube is one unit wide and centred at x = 3, so its near face is 2.5 away. It was moved
  // after it was made, so the hit also shows that the collider follows its transform.
  const auto hit = PhysicsWorld::Of(world).Raycast({0, 0, 0}, Vector3::Right());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Collider, cube.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->Distance, 2.5f, 1e-4f);
  // Every cube shares the one mesh.
  EXPECT_EQ(CreatePrimitive(world, PrimitiveType::Cube).GetComponent<MeshRenderer>()->GetMesh(), renderer->GetMesh());
}

TEST_F(RenderTest, ASlicedSpriteIsDrawnAtItsOwnSizeAndRenderersKeepTheirSortingOrder) {
  GameObject& o = world.CreateObject("Bubble");
  SpriteRenderer& sprite = o.AddComponent<SpriteRenderer>();
  sprite.SetSprite(std::make_shared<Sprite>("bubble", nullptr, Rect(0, 0, 64, 32), Vector2(0, 0)));
  // A size set in simple mode has no effect, not even later: switching to Sliced starts from 64 by
  // 32 pixels, which is 0.64 by 0.32 units, and not from 5 by 5.
  sprite.SetSize({5, 5});
  EXPECT_TRUE(sprite.Size() == Vector2(0.64f, 0.32f)) << "simple drawing shows the sprite's size";
  sprite.SetDrawMode(SpriteDrawMode::Sliced);
  EXPECT_TRUE(sprite.Size() == Vector2(0.64f, 0.32f)) << "slicing starts from the sprite's size";
  sprite.SetSize({3, 1.5f});
  EXPECT_TRUE(sprite.WorldBounds().Size() == Vector3(3, 1.5f, 0));
  EXPECT_TRUE(sprite.WorldBounds().center == Vector3(1.5f, 0.75f, 0));
  // Going from Sliced to Tiled keeps the size that was set.
  sprite.SetDrawMode(SpriteDrawMode::Tiled);
  EXPECT_TRUE(sprite.Size() == Vector2(3, 1.5f));

  sprite.SetSortingOrder(12);
  // A copy takes over the sorting order and the size set on the renderer, not just the sprite.
  GameObject& copy = world.Instantiate(o);
  EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->SortingOrder(), 12);
  EXPECT_TRUE(copy.GetComponent<SpriteRenderer>()->Size() == Vector2(3, 1.5f));
}

TEST_F(RenderTest, TheSkyMaterialIsTheWorldsRenderSetting) {
  EXPECT_EQ(RenderSettings::Of(world).Skybox(), nullptr);
  auto sky = std::make_shared<Material>("Sky", "Game/Sky");
  RenderSettings::Of(world).SetSkybox(sky);
  EXPECT_EQ(RenderSettings::Of(world).Skybox(), sky);
}

}  // namespace
}  // namespace cairn::engine
