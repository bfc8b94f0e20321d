#pragma once
// The remote offer's pop-up as a player meets it in the game as it ships: the start of play's
// first-purchase splash, when it comes first, is closed as the player would, and the offer's
// pop-up awaited (a minute at most) and let slide in.
//
//   ui::ExternalOfferPopUp* gift = testsupport::ExternalOfferShown(world, engine.driver);

namespace cairn {
namespace engine {
class World;
namespace test {
class LoopDriver;
}  // namespace test
}  // namespace engine
namespace ui {
class ExternalOfferPopUp;
}  // namespace ui
}  // namespace cairn

namespace cairn::testsupport {

// The pop-up once shown; none when it did not come.
ui::ExternalOfferPopUp* ExternalOfferShown(engine::World& world, engine::test::LoopDriver& driver);

}  // namespace cairn::testsupport
