#pragma once
// The bot's road through the shipped game, in stretches of steps (bot_player.h plays them).
//
// The first stretch: the start-up as a person sees it (the start scene, which a local game passes
// by itself, the loading scene and its news, home with the HUD), the character's first looks, the
// way off home to the global map, an island picked on the map, sailed to and gone ashore on, and
// the way back home over the map. Gathering (GatherOnAutoHarvest) is a step of its own, which
// the fight's stretch plays after its kill.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/bot/bot_player.h"

namespace cairn::bot {

// The start-up until the player stands where the game holds them (home for a new game) with
// the HUD shown.
BotStep ReachTheGame();
// The gender window's free choice and the appearance window's close, where a new game shows them.
BotStep ChooseFirstLooks();
// Whatever window stands in front of the HUD, closed by its close button or the back key.
BotStep ClearTheScreen(const std::string& name);
// The same in front of the global map's screen: an offer that opened during a trip, say.
BotStep ClearTheMap();
// South on the stick until the island's edge takes the player to the global map.
BotStep WalkOffTheIsland();
// The announcements of islands new on the map, each closed.
BotStep CloseMapAnnouncements();
// An island's name tapped on the map, its panel's run (or walk) taken, the raft's landing awaited.
BotStep SailToAnIsland();
// The same to the island whose name tag on the map reads shownName.
BotStep SailTo(const std::string& shownName);
// On the map: the name of the island that reads shownName tapped, its panel read for the shop's
// offer it makes (the milestone picture of the panel), the panel closed.
BotStep LookAtAnIslandsPanel(const std::string& shownName, const std::string& milestone);
// Ashore from the map, until the island stands populated with the player on it.
BotStep GoAshore();
// On the map: a pop-up over it closed first (a close that asks is answered yes), then the way
// ashore tapped. True once tapped; false while a pop-up is being closed or the map offers none.
bool TapTheWayAshore(BotContext& c);

// The HUD's auto-harvest switched on until the player has gathered something, then off again.
BotStep GatherOnAutoHarvest();

BotRoad FirstStretch();

// The whole road, as `cairn` plays it headless (and `cairn --window --bot` in the window): the
// stretches one after the other.
BotRoad WholeRoad();

// The tutorial's stretch: on a new game, from the appearance window's close, the bundled tutorial
// played to its last step by following the hand and the guide line: the stick where the hand
// shows it, a tap where the hand points, the caravan chest walked to, opened and emptied, the
// weapon it gave equipped from the bag, the club crafted of its wood in the craft window, the way
// off home, the trip to the quest island (the island the travel quest names), the way off the
// island and the trip home.
// The stick held up until the hand leaves it.
BotStep PushTheStickWhereTheHandShows();
// A tap where the hand points, again while it stays there, until it leaves.
BotStep TapWhereTheHandShows(const std::string& name);
// Up to the (not yet emptied) chest showing nearest the player, until the tutorial's hand shows
// (on the use button, once the use aims at the chest).
BotStep WalkToTheChestWhereTheHandWaits();
// A tap wherever the hand comes to rest, as often as it moves on, until it is gone a while
// (milestone "tutorial_hand_on_weapon" as it rests on the weapon's inventory cell).
BotStep FollowTheHandUntilItGoes(const std::string& name);
// Quiet until the tutorial's hand and guide line are gone for good.
BotStep SeeTheTutorialEnd();
BotRoad TutorialStretch();

// ---- the fight: from home over the map to an island, a mob killed and its corpse searched,
// gathering, and home again ----
// The live mob showing nearest the player walked to with the stick and struck with the HUD's
// attack button, until a kill is heard.
BotStep FightAMob();
// The corpse walked to until the HUD offers its use, used, and its window's loot all taken.
BotStep TakeTheLoot();
// To the island whose name tag reads island, or the one the map picks when empty.
BotRoad FightStretch(const std::string& island = "");

// ---- the shop, the daily reward and the quests (road_shop.cpp, road_quest.cpp) ----
// The first two phases of a step that opens a window from a HUD button: at phase 0 the HUD's
// button of that name tapped once it stands, at phase 1 the window awaited, the button tapped
// again when it does not come (failing after a few taps). Nothing once the window has stood
// settleFrames, the step then going on at a phase of its own; until then the step's outcome.
std::optional<StepOutcome> OpenFromTheHud(BotContext& c, const std::string& button, std::string_view window,
                                          int settleFrames);
// The HUD's shop button tapped until the shop stands open.
BotStep OpenTheShop();
// In the open shop: the tab whose toggle reads tabShown, the entry whose cell reads entryShown
// (the list dragged until it shows), its buy button, then in the entry's window of the key the
// coin panel read (where it has one), its buy button, the coin panel read again once it changed;
// the window closed.
BotStep BuyForCoins(const std::string& tabShown, const std::string& entryShown, std::string_view windowKey);
BotRoad ShopStretch();
// In the open shop: the tab whose toggle reads tabShown, the entry whose cell reads entryShown,
// its advert button once it offers an advert ("Watch"); the rewarded advert played to its end
// and the game's command for its reward heard, then the entry read until its next advert.
BotStep WatchAnAdvert(const std::string& tabShown, const std::string& entryShown);
// The shop opened, the free stones' advert watched, the stones it paid taken from the mail
// (milestone "advert"), the mail and the shop closed.
BotRoad AdvertStretch();
// The daily reward window, once the game offers it (at a session's start): its take button once
// it stands, the window then closed.
BotStep TakeTheDailyReward();
// The HUD's quests button (the daily tab where another opened), the daily quest whose
// description reads questShown, and what its count reads; the window closed again.
BotStep ReadTheDailyQuest(const std::string& questShown);
// In the open shop: its mail button, the mail whose name holds itemShown claimed (the milestone
// picture, where one is named, of the mail listing it), until the mail no longer lists it.
BotStep TakeFromTheMail(const std::string& itemShown, const std::string& milestone = {});
// The daily quests again: the quest's completion, then the daily marathon's reward it reached
// taken; the window closed.
BotStep CompleteTheDailyQuest(const std::string& questShown);
// A daily quest read, fulfilled with wood bought in the shop and taken from the mail, completed
// and the marathon's reward taken.
BotRoad QuestStretch();

// ---- at home: crafting in hand and on a bench, building on the home grid ----
// The scene object whose name begins so, nearest the player; null when none stands.
engine::GameObject* SceneObject(BotContext& c, const std::string& namePrefix);
// One frame of walking toward the scene point as the screen shows it: the stick held along the
// line from the player to the point on the screen. True once the player stands within reach.
bool WalkToward(BotContext& c, engine::Vector3 point, float reach);
// The window's close button, else the back key.
void CloseHomeWindow(BotContext& c, std::string_view key);
// A step's last phase: the window closed (again, while it stands settleFrames after a close), then
// done once nothing has shown it for quietFrames.
StepOutcome ClosedAndQuiet(BotContext& c, std::string_view window, int settleFrames, int quietFrames);
// The HUD's shop button, the tab whose label reads tabShown, the entry of that id (as its cell's
// picture names it) bought times over (a pack's first choice, a price confirmed), the shop closed.
BotStep BuyInTheShop(const std::string& tabShown, const std::string& entry, int times);
// The HUD's mail button, every mail's claim in turn, the mail closed; fails when nothing came.
BotStep ClaimTheMail();
// The HUD's craft button, then the craft window's recipe whose cell reads shownName (any the
// pockets pay for when empty), crafted; fails when the pockets do not pay for it.
BotStep CraftInHand(const std::string& shownName);
// A walk to the home box whose name begins with boxPrefix, its use held, its take-all tapped.
BotStep TakeAllFromAHomeBox(const std::string& boxPrefix);
// A walk to the home bench whose name begins with benchPrefix, its use held; a broken bench is
// repaired first with the pockets' repairWith; the ingredients dragged into its slots in turn,
// the craft sped up or waited out, its result taken (the milestone picture before the take).
// Without ingredients, what the bench already made is taken.
BotStep CraftOnAHomeBench(const std::string& benchPrefix, const std::string& repairWith,
                          const std::vector<std::string>& ingredients, const std::string& milestone = "bench");
// A walk to the bench whose name begins with benchPrefix (at home or ashore), its use held, the
// ingredients dragged into its slots in turn, the milestone picture once its window shows the
// craft running, the window closed with the craft left to run.
BotStep StartACraftOnABench(const std::string& benchPrefix, const std::vector<std::string>& ingredients,
                            const std::string& milestone);
// The HUD's build button, the list's cell of the buildable (by its id, as its picture names it)
// tapped until its preview stands, a cell of the region's grid near the player tapped where the
// screen shows it, the build applied (the next cell when refused; the milestone picture once
// built), build mode closed.
BotStep BuildOnTheHomeGrid(const std::string& buildable, const std::string& regionId,
                           const std::string& milestone = "building");
BotRoad HomeStretch();

// ---- the motorcycle at home (road_motorcycle.cpp) ----
// A walk to the home's broken motorbike workshop, its use held, the pockets' needs (by item id, in
// turn) dragged onto its repair and completed, until the motorcycle stands where it stood.
BotStep RepairTheMotorbikeWorkshop(const std::vector<std::string>& needs);
// A walk to the motorcycle's saddle, the use button held, until the HUD shows the ride.
BotStep MountTheMotorcycle();
// Full throttle on the stick until the HUD's charge has gone down twice (the milestone picture
// "motorcycle_ride" on the way), the stick let go.
BotStep RideTheMotorcycle();
// The bike left to roll out, the HUD's get-out button tapped (again while refused), until the
// player stands on foot.
BotStep GetOffTheMotorcycle();
// A walk to the motorcycle's bag, the use button held, until its window shows the charge panel
// (the milestone picture "motorcycle_bag").
BotStep OpenTheMotorcycleBag();
// The shop's free stones taken and the mail claimed, the workshop repaired with the pockets' stones
// and ropes, the motorcycle mounted, ridden, got off and its bag opened.
BotRoad MotorcycleStretch();

// ---- the pets and the death away from home (road_pets.cpp, road_death.cpp) ----
// Walked up to the thing find shows (the stick toward it) and used with the HUD's use button,
// until it is gone and the inventory got something (then the milestone picture, if named).
BotStep WalkUpAndUse(std::string name, std::function<const engine::GameObject*(BotContext&)> find,
                     std::string milestone = {});
// The island's wild pet taken in.
BotStep TakeInAWildPet();
// The HUD's mail, each mail whose name reads one of the names claimed (none may be there), the
// mail closed.
BotStep ClaimFromTheMail(std::vector<std::string> namesShown);
// A walk to the home bench whose name begins with benchPrefix, its use held, and the item left in
// its ingredient slots dragged back into the pockets (nothing when it holds none); closed.
BotStep TakeBackFromAHomeBench(const std::string& benchPrefix, const std::string& item);
// At home with the pet carried and a pen built: the HUD's inventory, the pet's cell and its use
// tapped, the new pet's pop-up sending it into the pen, the inventory closed.
BotStep LetThePetIntoThePen();
// A walk to the built pen's feeder, its use held; each provision the pockets hold (food, drink)
// dragged onto its feeder and given; fails when the pockets hold none.
BotStep FeedThePet();
// In the pets window (from the feeder window's pets tab): the pen's pet tapped, its growth sped
// up for coins and the grown pet raised, then dragged onto the guard; the window closed.
BotStep SendThePetOnGuard();
// At home with a wild pet (carried or in the mail, with wood for the pen): the mail's pet and wood
// claimed, the fire's meat taken, the water left in the alchemy table taken back, the pen crafted
// in hand and built on the home grid, the pet let into it, fed and sent on guard.
BotRoad PetsStretch();
// Each mob of the island walked up to in turn, then the stick let go among them until the
// death pop-up shows. A player pushed over the island's edge onto the map goes ashore again.
BotStep LetAMobKillThePlayer();
// The death pop-up's respawn, until the player stands at home with the HUD.
BotStep RespawnAtHome();
// The ferryman at home (his first talk skipped through, or walked up to and used) and his
// window's buy-back of what the death took.
BotStep BuyBackFromTheFerryman();
// On an island with something carried: killed there, home again, and the buy-back.
BotRoad DeathStretch();

// ---- the saves: the game started again in process, and reset by its code (road_saves.cpp) ----
// The HUD's settings button, the settings' sign-out of the account and the question's yes, until
// the game has started again in this process (the app's in-process reload).
BotStep ReloadBySigningOut();
// The HUD's settings, the nickname's change button, the name typed into the nickname window and
// changed (a name someone has: the first free alternative it offers taken and changed to), until
// the settings read it (the milestone picture "nickname" of the window); the settings closed.
BotStep ChangeTheNickname(const std::string& name);
// The settings' reset and the question's yes; the reset window's code read off the screen, its
// field tapped and a code with the last digit changed typed: the window stays, reading it, and is
// closed, the settings too.
BotStep TypeAWrongResetCode();
// The same with the code as the window shows it, until the reset game has started again.
BotStep ResetTheGameByItsCode();
// Signed out, the game started again and reached, the screen cleared.
BotRoad ReloadStretch();
// A wrong code typed, then the right one; the new game reached, its first looks chosen, the
// screen cleared.
BotRoad ResetStretch();

// ---- quitting as a person quits (road_saves.cpp) ----
// The back key until the exit question stands (a window in front is closed by it first), then
// the question's yes, until the application quits (its quit hooks run, the preferences are saved).
BotStep QuitByTheExitQuestion();
// The road as far as its first step of that name (not played), then the game quit by the exit
// question; nothing when the road has no step of that name.
std::optional<BotRoad> QuitBefore(BotRoad road, const std::string& stepName);

}  // namespace cairn::bot
