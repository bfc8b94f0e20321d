// The model render element: the rig made once from its template, a new model replacing the
// old one (which goes), the same model only moved, the drag turning the rig, and a destroyed
// rig made anew by the next model.

#include "client/ui/shell/model_render.h"

#include <gtest/gtest.h>

#include "client/ui/widgets/view_helpers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_events.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

class ModelRenderTest : public engine::test::EngineTest {
 protected:
  // The template is switched off only after its parts are wired; the controller is given it as the
  // thing to copy, so what the tests look at is the rig from Rig(), not this object.
  ModelRenderTest() {
    engine::GameObject& rig = world.CreateObject("RigTemplate");
    auto& render = rig.AddComponent<ModelRender>();
    engine::GameObject& holder = world.CreateObject("ModelParent", &rig.GetTransform());
    // This height of 1 is the remembered place that later offsets are added to: 1 + 0.5 gives the
    // 1.5 checked below.
    holder.GetTransform().SetLocalPosition({0, 1, 0});
    render._modelParent = &holder.GetTransform();
    render._yRotator = &rig.AddComponent<rotateAroundY>();
    rig.SetActive(false);
    engine::GameObject& picture = world.CreateObject("Picture");
    picture.AddComponent<engine::RawImage>();
    controller = &picture.AddComponent<ModelRenderController>();
    controller->_renderModel = &rig;
  }
  engine::GameObject& Model(const char* name) { return world.CreateObject(name); }

  ModelRenderController* controller = nullptr;
};

TEST_F(ModelRenderTest, ANewModelReplacesTheOldTheSameOneOnlyMovesAndADestroyedRigIsMadeAnew) {
  engine::GameObject& cat = Model("Cat");
  controller->SetModel(&cat, {0, 0.5f, 0});
  ModelRender* rig = controller->Rig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(cat.GetTransform().Parent(), rig->_modelParent.Get());
  EXPECT_FLOAT_EQ(rig->_modelParent->LocalPosition().y, 1.5f);

  // Counted from the template's height, 1 - 0.25 is 0.75; counted from where the holder now stands
  // it would be 1.25, so this value shows that offsets do not add up.
  controller->SetModel(&cat, {0, -0.25f, 0});
  StepFrames(1);
  EXPECT_EQ(controller->Model(), &cat) << "the same model is kept";
  EXPECT_FLOAT_EQ(rig->_modelParent->LocalPosition().y, 0.75f) << "the offset is from the remembered place";

  // The reference to cat must not be used once the object is destroyed, so a Ref is taken
  // beforehand, which reads as null afterwards.
  const engine::Ref<engine::GameObject> old(&cat);
  engine::GameObject& dog = Model("Dog");
  controller->SetModel(&dog, {0, 0, 0});
  StepFrames(1);
  EXPECT_EQ(old.Get(), nullptr) << "the old model went";
  EXPECT_EQ(controller->Rig(), rig) << "one rig";

  engine::PointerEventData drag;
  drag.Delta = {12, 0};
  // The speed has the opposite sign to the drag: 12 to the right gives -12 times the sensitivity.
  controller->OnDrag(drag);
  EXPECT_FLOAT_EQ(rig->_yRotator->_rotateSpeed, -12 * rig->_yRotator->_rotateSensitivity);

  // The raw pointer rig dangles after this, so the end of the rig is watched through a Ref and the
  // new one is fetched again from the controller.
  const engine::Ref<ModelRender> gone(rig);
  controller->Destroy();
  StepFrames(1);
  EXPECT_EQ(gone.Get(), nullptr);
  engine::GameObject& bird = Model("Bird");
  controller->SetModel(&bird, {0, 0, 0});
  ASSERT_NE(controller->Rig(), nullptr);
  EXPECT_EQ(bird.GetTransform().Parent(), controller->Rig()->_modelParent.Get());
}

}  // namespace
}  // namespace cairn::ui
