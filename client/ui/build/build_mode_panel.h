#pragma once
// The list of the build-mode window: one toggle cell per buildable definition of every mode,
// made once at the first showing and re-sorted in place on every mode change, level-up and
// storage change. A cell shows the object's icon, how many the player carries, a lock when the
// player's level is too low and, for what is not carried, the resources it costs (short ones in
// FF024F). The Home mode sorts by ByLvlComparer, the other two by BuildableObjectElementComparer.
//
//   panel.OnSelect = [&](const BuildableObject& item) { ... };
//   panel.UpdateState(BuildMode::Production);   // cells made at the first call
//   panel.ForceSelect(item);                    // on without the toggle's own notification

#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn {
class BuildableObject;
class RecipeDef;
enum class BuildMode : int32_t;
namespace engine {
class Image;
class ScrollRect;
class Text;
class Toggle;
class ToggleGroup;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

inline constexpr engine::Color kBuildColorNotEnough{1.0f, 2.0f / 255, 79.0f / 255, 1.0f};

// One resource line: the item's icon and a count in a colour.
class Resource final : public engine::Behaviour {
 public:
  Resource() = default;
  Resource(const Resource&) = default;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Text> _countText;

  void Draw(const std::string& itemId, int count, engine::Color colour);
};

class BuildableObjectElement final : public engine::Behaviour {
 public:
  static constexpr engine::Color _colorNotEnough = kBuildColorNotEnough;
  static constexpr engine::Color _disabledColor{1.0f, 1.0f, 1.0f, 0.5f};

  BuildableObjectElement() = default;
  BuildableObjectElement(const BuildableObjectElement& original);

  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Image> _lockIcon;
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Image> _highlight;
  engine::Ref<engine::Text> _inStorageCount;
  std::vector<engine::Ref<Resource>> _resources;
  engine::Ref<engine::Toggle> _toggle;
  std::function<void()> OnSelect = [] {};
  std::function<void()> OnDeselectAll = [] {};
  const BuildableObject* Item = nullptr;
  const cairn::RecipeDef* RecipeDef = nullptr;

  // In the player's storages; 0 without an item.
  int ItemCount() const;
  bool CanCraft() const;
  bool IsLevelLocked() const;

  void Setup(const std::string& itemId);
  void SetToggleGroup(engine::ToggleGroup* group);
  void SetIsOn(bool isOn, bool isForce);
  void Draw(BuildMode mode);

 protected:
  void Awake() override;

 private:
  void OnToggleValueChange(bool isOn);
};

// The Home order: building parts by grade, unlocked first, then by the player level they need;
// furniture last.
class ByLvlComparer {
 public:
  explicit ByLvlComparer(engine::World& world) : world_(world) {}
  bool operator()(const BuildableObjectElement* x, const BuildableObjectElement* y) const;

 private:
  engine::World& world_;
};

// The Production and Decor order: carried first; then without a recipe; then unlocked recipes,
// craftable first; then locked ones by recipe level; each group by template name, greatest first.
class BuildableObjectElementComparer {
 public:
  static constexpr int FORWARD = 1;
  static constexpr int BACK = -1;
  explicit BuildableObjectElementComparer(engine::World& world) : world_(world) {}
  bool operator()(const BuildableObjectElement* x, const BuildableObjectElement* y) const;

 private:
  engine::World& world_;
};

class BuildModePanel final : public engine::Behaviour {
 public:
  BuildModePanel() = default;
  BuildModePanel(const BuildModePanel& original);

  engine::Ref<BuildableObjectElement> _elementTemplate;
  engine::Ref<engine::ScrollRect> _scrollRect;
  std::function<void(const BuildableObject&)> OnSelect = [](const BuildableObject&) {};
  std::function<void()> OnDeselectAll = [] {};

  void UpdateState(BuildMode mode);
  void DrawSlots();
  void ForceSelect(const BuildableObject& obj);
  void SetTogglesOn(bool isOn);
  BuildMode Mode() const { return _buildMode; }
  // In the current order.
  const std::vector<engine::Ref<BuildableObjectElement>>& Elements() const { return _elements; }
  BuildableObjectElement* ElementOf(const std::string& itemId) const;

 private:
  void Initialize();

  engine::Ref<engine::ToggleGroup> _toggleGroup;
  bool _isInitialized = false;
  std::vector<engine::Ref<BuildableObjectElement>> _elements;
  BuildMode _buildMode{};
};

}  // namespace cairn::ui
