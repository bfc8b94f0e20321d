#pragma once
// Stand-in for the revival trader until it joins the game: what the death offers ask of it.
// While it processes the player's first death (its first dialogue still to show and an item of
// the corpse still to give back) a death is not counted and no offer shows. Until the trader is
// built the game registers no implementer, which counts as not processing; tests register a fake.

namespace cairn::revival_standin {

class IRevivalTrader {
 public:
  virtual ~IRevivalTrader() = default;
  virtual bool NeedShowFirstDialogue() const = 0;
  virtual bool CanTakeAnyItem() const = 0;
};

}  // namespace cairn::revival_standin
