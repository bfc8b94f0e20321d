#pragma once
// What an element of a layout asks for (layout.h): sizes per axis, negative for none.

namespace cairn::engine {

// Something that asks for room in a layout.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual float MinWidth() const { return -1.0f; }
  virtual float PreferredWidth() const { return -1.0f; }
  virtual float FlexibleWidth() const { return -1.0f; }
  virtual float MinHeight() const { return -1.0f; }
  virtual float PreferredHeight() const { return -1.0f; }
  virtual float FlexibleHeight() const { return -1.0f; }
  virtual int LayoutPriority() const { return 0; }
};

}  // namespace cairn::engine
