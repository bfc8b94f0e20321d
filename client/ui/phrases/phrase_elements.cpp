/*
 * Shows phrases in bubbles, flat ones in the UI and sprite ones in the world, and fits backgrounds
 * to their content. Both kinds of Show reset what the last phrase left behind, then start one
 * tween sequence that reveals the phrase, holds it, fades it and switches the object off, which is
 * the state IsBusy reads. The sequences carry the bubble's own pointer as id, so KillTweens can
 * stop them when the bubble is used again. Their callbacks hold a Ref and check it, because the
 * bubble may be gone when they run. BgReSizer works apart from this, refitting an image every
 * frame.
 */
#include "client/ui/phrases/phrase_elements.h"

#include <algorithm>
#include <cmath>

#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "core/defs/definitions.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_mesh.h"
#include "core/defs/item_defs.h"

namespace cairn::ui {

namespace {

engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// A tween of the alpha of a set of colour targets, 0 to 1 or back.
engine::Tween FadeTween(engine::Tweens& tweens, float from, float to, float duration, std::function<void(float)> apply) {
  return tweens.Value<float>(from, to, duration, std::move(apply));
}

}  // namespace

// ---- PhraseElementBase ----

bool PhraseElementBase::IsBusy() const { return GetGameObject().ActiveSelf(); }

// Stops just what was tagged with SetId(this). An untagged tween would go on changing a bubble
// that already shows a new phrase.
void PhraseElementBase::KillTweens() { engine::Tweens::Of(GetWorld()).Kill(this); }

// ---- PhraseElement2D ----

void PhraseElement2D::ChangePosition(engine::Vector3 newPosition, bool newX, bool newY) {
  // A flat bubble's place is its anchored position within the shower.
  if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
    // Only the flagged axes are written, so a caller can change the height and keep the x set by
    // others.
    engine::Vector2 at = rect->GetAnchoredPosition();
    if (newX) at.x = newPosition.x;
    if (newY) at.y = newPosition.y;
    rect->SetAnchoredPosition(at);
    return;
  }
  engine::Vector3 local = GetTransform().LocalPosition();
  if (newX) local.x = newPosition.x;
  if (newY) local.y = newPosition.y;
  GetTransform().SetLocalPosition(local);
}

// The flat bubble jumps to the new height at once and ignores the duration, unlike the 3D one,
// which glides.
void PhraseElement2D::DoUp(engine::Vector2 upPosition, float) { ChangePosition({0, upPosition.y, 0}, false, true); }

// _iconShown becomes true only when a sprite was loaded, and ApplyAlpha reads it before touching
// the pictures. With no item or no sprite both pictures are switched off, so a reused bubble
// doesn't keep the last phrase's icon.
void PhraseElement2D::SetupIcon(const GameItemDef* item) {
  engine::Image* icon = _icon.Get();
  _iconShown = false;
  if (icon == nullptr) return;
  if (item == nullptr) {
    icon->GetGameObject().SetActive(false);
    if (engine::Image* rarity = _rarityImage.Get()) rarity->GetGameObject().SetActive(false);
    return;
  }
  const auto sprite = GameItemExtensions::TryLoadIcon(GetWorld(), *item);
  _iconShown = sprite != nullptr;
  icon->GetGameObject().SetActive(_iconShown);
  if (engine::Image* rarity = _rarityImage.Get()) rarity->GetGameObject().SetActive(_iconShown);
  if (!_iconShown) return;
  icon->SetSprite(sprite);
  icon->SetColor(_color);
  if (engine::Image* rarity = _rarityImage.Get()) {
    if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->GetDefinitions() != nullptr) {
      GameItemExtensions::SetupRarity(*core->GetDefinitions(), *item, rarity);
    }
    // Read after SetupRarity, so that the fades keep the rarity's tint and change its alpha alone.
    _rarityColor = rarity->GetColor();
  }
}

void PhraseElement2D::ApplyAlpha(float alpha) {
  if (engine::Text* text = _text.Get()) text->SetColor(WithAlpha(_color, alpha));
  if (!_iconShown) return;
  if (engine::Image* icon = _icon.Get()) icon->SetColor(WithAlpha(_color, alpha));
  if (engine::Image* rarity = _rarityImage.Get()) rarity->SetColor(WithAlpha(_rarityColor, alpha));
}

void PhraseElement2D::Show(const PhraseShowData& data) {
  // The fitter is off while the text, icon and scale change and comes back on below, so it doesn't
  // size a half-changed bubble.
  if (engine::ContentSizeFitter* fitter = _sizeFitter.Get()) fitter->SetEnabled(false);
  _color.a = 0.0f;
  GetGameObject().SetActive(true);
  // The last phrase's sequence ends by switching the object off; left running, it would hide the
  // new phrase early.
  KillTweens();

  ChangePosition(data.StartPosition, false, true);
  SetupIcon(data.Item);
  if (engine::Text* text = _text.Get()) {
    text->SetText(data.Text);
    if (auto* rect = text->GetGameObject().GetComponent<engine::RectTransform>()) {
      rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, text->PreferredWidth());
    }
  }
  ApplyAlpha(0.0f);

  if (engine::GameObject* bg = _bg.Get()) {
    const engine::Vector3 s = bg->GetTransform().LocalScale();
    bg->GetTransform().SetLocalScale({s.x, 1.0f, s.z});
  }
  const engine::Vector3 own = GetTransform().LocalScale();
  GetTransform().SetLocalScale({own.x, 1.0f, own.z});
  if (engine::ContentSizeFitter* fitter = _sizeFitter.Get()) fitter->SetEnabled(true);

  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const engine::Ref<PhraseElement2D> self(this);
  const auto apply = [self](float alpha) {
    if (PhraseElement2D* bubble = self.Get()) bubble->ApplyAlpha(alpha);
  };
  // With 0.3 to show, 2 to hold and 0.5 to hide, the bubble switches itself off after 2.8 seconds.
  engine::Sequence chain = tweens.MakeSequence();
  chain.Append(FadeTween(tweens, 0.0f, 1.0f, data.ShowTextAnimDuration, apply))
      .AppendInterval(data.PhraseDuration)
      .Append(FadeTween(tweens, 1.0f, 0.0f, data.HideAnimDuration, apply))
      .AppendCallback([self] {
        if (PhraseElement2D* bubble = self.Get()) bubble->GetGameObject().SetActive(false);
      });
  chain.SetId(this);
}

// ---- BGTextMeshFitter ----

void BGTextMeshFitter::Refresh() {
  engine::RichTextMesh* text = _text.Get();
  if (text == nullptr) return;
  const engine::Vector2 preferred = text->PreferredSize({_maxWidth, 100.0f});
  // With a _maxWidth of 300, padding of 20 by 10 and a minimum of 80 by 40, a text of 200 by 50
  // gives a background of 220 by 60. The width stops at 320, while the height has no upper limit.
  // std::clamp needs the minimum width to be no larger than _maxWidth plus the padding.
  const engine::Vector2 size{std::clamp(preferred.x + _padding.x, _minSize.x, _maxWidth + _padding.x),
                             std::max(preferred.y + _padding.y, _minSize.y)};
  text->SetBoxSize({size.x - _padding.x, size.y - _padding.y});
  for (const auto& background : _backgrounds) {
    if (engine::SpriteRenderer* sprite = background.Get()) sprite->SetSize(size);
  }
}

// ---- PhraseElement3D ----

void PhraseElement3D::Awake() { RememberDefaultCenterSize(); }

void PhraseElement3D::RememberDefaultCenterSize() {
  // Taken once, before the fitter resizes anything. A later reading could take a stretched size
  // for the default, and Show would then lift the bubble too little. Without a centre the flag
  // stays unset and the next call tries again.
  if (_defaultCenterBgSizeKnown) return;
  engine::SpriteRenderer* center = _centerBg.Get();
  if (center == nullptr) return;
  _defaultCenterBgSize = center->Size();
  _defaultCenterBgSizeKnown = true;
}

float PhraseElement3D::GetSizeY() const {
  const engine::SpriteRenderer* main = _mainBg.Get();
  return main != nullptr ? main->Size().y : 0.0f;
}

void PhraseElement3D::FadeAll(float alpha) {
  for (const auto& sprite : _bgSprites) {
    if (engine::SpriteRenderer* s = sprite.Get()) s->SetColor(WithAlpha(s->GetColor(), alpha));
  }
  if (engine::RichTextMesh* text = _textWrapper.Get()) text->SetColor(WithAlpha(_color, alpha));
}

void PhraseElement3D::DoUp(engine::Vector2 upPosition, float duration) {
  // Tagged so that Show can stop the move, which would otherwise pull the bubble away from its new
  // start.
  engine::Tweens::Of(GetWorld()).LocalMoveY(GetTransform(), upPosition.y, duration).SetId(this);
}

void PhraseElement3D::Show(const PhraseShowData& data) {
  GetGameObject().SetActive(true);
  RememberDefaultCenterSize();  // a bubble built in code gets its pictures after it woke
  KillTweens();
  GetTransform().SetLocalPosition(data.StartPosition);

  // The closing fade left these sprites at alpha 0. They start opaque because the background opens
  // by its height, not by fading.
  for (const auto& sprite : _bgSprites) {
    if (engine::SpriteRenderer* s = sprite.Get()) s->SetColor(WithAlpha(s->GetColor(), 1.0f));
  }
  engine::RichTextMesh* text = _textWrapper.Get();
  if (text != nullptr) text->SetText(data.Text);
  // Must follow SetText and precede GetSizeY, which reads the fitted height.
  if (BGTextMeshFitter* fitter = _bgFitter.Get()) fitter->Refresh();
  if (text != nullptr) text->SetColor(WithAlpha(_color, 0.0f));
  if (engine::Transform* bg = _bg.Get()) {
    const engine::Vector3 s = bg->LocalScale();
    bg->SetLocalScale({s.x, 0.0f, s.z});
  }
  engine::SpriteRenderer* center = _centerBg.Get();
  if (center != nullptr) center->GetTransform().SetLocalPosition({0, 0, 0});

  // A tall text grows the bubble upward from its anchor.
  _ySizeDelta = 0.0f;
  const float mainHeight = GetSizeY();
  if (mainHeight > _defaultCenterBgSize.y) {
    // With a default height of 2 and a fitted height of 3 the delta is 0.5: the bubble rises by
    // 0.5 and its centre piece drops by as much within it.
    _ySizeDelta = (mainHeight - _defaultCenterBgSize.y) * 0.5f;
    if (center != nullptr) center->GetTransform().SetLocalPosition({0, -_ySizeDelta, 0});
  }
  engine::Vector3 local = GetTransform().LocalPosition();
  local.y += _ySizeDelta;
  GetTransform().SetLocalPosition(local);
  _l = local;

  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const engine::Ref<PhraseElement3D> self(this);
  // The background opens first, then the text fades in, and after the pause both fade together.
  // With 0.2, 0.3, 2 and 0.4 the text is full at 0.5 and the bubble is off at 2.9.
  engine::Sequence chain = tweens.MakeSequence();
  chain.Append(tweens.Value<float>(0.0f, 1.0f, data.ShowBgAnimDuration, [self](float y) {
    PhraseElement3D* bubble = self.Get();
    engine::Transform* bgNow = bubble != nullptr ? bubble->_bg.Get() : nullptr;
    if (bgNow == nullptr) return;
    const engine::Vector3 s = bgNow->LocalScale();
    bgNow->SetLocalScale({s.x, y, s.z});
  }));
  chain.Append(tweens.Value<float>(0.0f, 1.0f, data.ShowTextAnimDuration, [self](float alpha) {
    PhraseElement3D* bubble = self.Get();
    engine::RichTextMesh* t = bubble != nullptr ? bubble->_textWrapper.Get() : nullptr;
    if (t != nullptr) t->SetColor(WithAlpha(bubble->_color, alpha));
  }));
  chain.AppendInterval(data.PhraseDuration);
  chain.Append(tweens.Value<float>(1.0f, 0.0f, data.HideAnimDuration, [self](float alpha) {
    if (PhraseElement3D* bubble = self.Get()) bubble->FadeAll(alpha);
  }));
  chain.AppendCallback([self] {
    if (PhraseElement3D* bubble = self.Get()) bubble->GetGameObject().SetActive(false);
  });
  chain.SetId(this);
}

// ---- BgReSizer ----

void BgReSizer::Awake() {
  _targetWidth = 0;
  _targetHeight = 0;
  if (engine::Image* bg = _bg.Get()) bg->GetGameObject().SetActive(false);
}

void BgReSizer::LateUpdate() {
  engine::RectTransform* content = _rect.Get();
  engine::Image* bg = _bg.Get();
  if (content == nullptr || bg == nullptr) return;
  // The origin is always inside the box.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  // Takes the local position as the middle of the rectangle, so children are expected to have a
  // centred pivot. One at x 50 and 40 wide spans 30 to 70, and with the origin included the box is
  // 70 wide.
  const auto add = [&](const engine::RectTransform& rect) {
    const engine::Vector3 at = rect.GetTransform().LocalPosition();
    const engine::Vector3 scale = rect.GetTransform().LocalScale();
    const engine::Vector2 size = rect.GetRect().Size();
    const float halfW = size.x * scale.x * 0.5f;
    const float halfH = size.y * scale.y * 0.5f;
    minX = std::min(minX, at.x - halfW);
    maxX = std::max(maxX, at.x + halfW);
    minY = std::min(minY, at.y - halfH);
    maxY = std::max(maxY, at.y + halfH);
  };
  const engine::Transform& transform = content->GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    engine::Transform& child = transform.GetChild(i);
    if (!child.GetGameObject().ActiveSelf()) continue;
    if (const auto* rect = child.GetGameObject().GetComponent<engine::RectTransform>()) add(*rect);
  }
  // Inactive children count here, so content whose children are all hidden doesn't fall back to
  // its own rectangle.
  if (transform.ChildCount() == 0 && _includeRectIfNoChild) add(*content);
  _targetHeight = static_cast<int>((maxY - minY) + static_cast<float>(_defaultHeight));
  _targetWidth = static_cast<int>((maxX - minX) + static_cast<float>(_defaultWidth));
  if (auto* bgRect = bg->GetGameObject().GetComponent<engine::RectTransform>()) {
    bgRect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, static_cast<float>(_targetHeight));
    bgRect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, static_cast<float>(_targetWidth));
  }
  // The default size acts as a margin, so the image shows only when the content adds at least one
  // whole unit of height; the casts above drop fractions.
  bg->GetGameObject().SetActive(_targetHeight > _defaultHeight);
}

}  // namespace cairn::ui
