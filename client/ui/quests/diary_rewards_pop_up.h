#pragma once
// The pop-up of every diary reward, opened from the diary window: one block per active chapter,
// in chapter order, with the chapter's name, a common half (the chapter's common rewards, then
// each of its diary quests') and a special half (the same for the special rewards). Taken
// rewards are dimmed and checked; special rewards carry a lock while the special track is not
// active. It only displays.
//
//   popUp.Show(&chapter);   // scrolls, one frame later, to that chapter's block
//
// The blocks are built at the first Show and kept (chapters that become active later are not
// added); each Show reads the special track and every holder's taken flags again.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/pop_up.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"

namespace cairn {
class DiaryChapter;
class IDiaryRewards;
namespace engine {
class Button;
class GameObject;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class DiaryRewardElement;

// One chapter's block.
class AllDiaryChapterRewards final : public engine::Behaviour {
 public:
  struct ElementsParameters {
    engine::Ref<DiaryRewardElement> RewardTemplate;
    float DisabledAlpha = 0.4f;
  };

  // One half of a block: the cells of every reward holder of one track.
  class HalfRewardsContainer {
   public:
    HalfRewardsContainer(engine::World& world, const DiaryChapter& chapter, bool isSpecial, engine::RectTransform& root,
                         const ElementsParameters& parameters);
    void RefreshRewards(bool hasBattlePass);
    // Holder ids in the order built, with their cells.
    const std::vector<std::pair<std::string, std::vector<engine::Ref<DiaryRewardElement>>>>& Elements() const {
      return _elements;
    }

   private:
    void BuildRewards(const IDiaryRewards& holder);

    engine::World* _world;
    std::vector<std::pair<std::string, std::vector<engine::Ref<DiaryRewardElement>>>> _elements;
    engine::Ref<engine::RectTransform> _root;
    bool _isSpecial;
    ElementsParameters _parameters;
  };

  AllDiaryChapterRewards() = default;
  AllDiaryChapterRewards(const AllDiaryChapterRewards& original);

  engine::Ref<engine::LayoutElement> _layoutElement;
  engine::Ref<engine::Text> _chapterTitle;
  engine::Ref<engine::RectTransform> _commonRewardsRoot;
  engine::Ref<engine::RectTransform> _specialRewardsRoot;
  ElementsParameters _elementsParameters;

  void Setup(const DiaryChapter& chapter);
  void Refresh(bool battlePass);
  const DiaryChapter* Chapter() const { return _chapter; }
  const HalfRewardsContainer* CommonHalf() const { return _commonRewards ? &*_commonRewards : nullptr; }
  const HalfRewardsContainer* SpecialHalf() const { return _specialRewards ? &*_specialRewards : nullptr; }

 private:
  async::Task<void> RefreshLayoutElement();

  std::optional<HalfRewardsContainer> _commonRewards;
  std::optional<HalfRewardsContainer> _specialRewards;
  const DiaryChapter* _chapter = nullptr;
};

class DiaryRewardsPopUp final : public PopUp {
 public:
  DiaryRewardsPopUp() = default;
  DiaryRewardsPopUp(const DiaryRewardsPopUp& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::RectTransform> _chaptersRoot;
  engine::Ref<AllDiaryChapterRewards> _chapterTemplate;
  engine::Ref<engine::ScrollRect> _scroll;
  engine::Ref<engine::GameObject> _battlePassOn;
  engine::Ref<engine::GameObject> _battlePassOff;

  void Show(const DiaryChapter* chapterToScroll);
  // Empty until the first Show.
  const std::vector<engine::Ref<AllDiaryChapterRewards>>& ChapterElements() const { return _chapterElements; }
  bool Built() const { return _built; }

 protected:
  void Awake() override;

 private:
  void BuildChapters();
  void RefreshChapters();
  async::Task<void> ScrollToChapter(const DiaryChapter* chapter);

  std::vector<engine::Ref<AllDiaryChapterRewards>> _chapterElements;
  bool _built = false;
  bool _battlePassIsActive = false;
};

}  // namespace cairn::ui
