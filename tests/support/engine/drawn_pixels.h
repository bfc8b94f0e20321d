#pragma once
// Whether a screen's element is drawn, from the picture of the UI rather than from its flags: the
// UI drawn as it stands and again with the element's graphics switched off, the two compared
// pixel by pixel. An element hidden, clipped away, covered or without graphics draws nothing.
//
//   EXPECT_GT(engine::test::PixelsDrawnBy(world, offer->GetGameObject()), 1000);

namespace cairn::engine {
class GameObject;
class World;
}  // namespace cairn::engine

namespace cairn::engine::test {

// The pixels of the world's UI picture that the graphics of element and its children change.
int PixelsDrawnBy(World& world, GameObject& element);

}  // namespace cairn::engine::test
