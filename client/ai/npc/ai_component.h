#pragma once
// The base of an NPC's AI components: an activity switch the NPC's activity handler flips, and a
// per-frame update that does nothing unless the component says otherwise.

namespace cairn {

class IActivityChangeable {
 public:
  virtual ~IActivityChangeable() = default;
  virtual bool IsActivated() const = 0;
  virtual void Deactivate() = 0;
  virtual void Activate() = 0;
};

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void Update(float deltaTime) = 0;
};

class IAIComponent {
 public:
  virtual ~IAIComponent() = default;
};

class AIComponent : public IActivityChangeable, public IUpdatable, public IAIComponent {
 public:
  bool IsActivated() const override { return _isActivated; }
  void Activate() override { _isActivated = true; }
  void Deactivate() override { _isActivated = false; }
  void Update(float) override {}

 private:
  bool _isActivated = false;
};

}  // namespace cairn
