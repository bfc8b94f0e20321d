/*
 * Takes the text a label carries at its start as a key and shows that key's translation instead.
 * Start caches the key; while enabled, the label listens to the world's GameLocalization and looks
 * the same key up again after a load. Enabling also looks it up, which covers language changes
 * missed while hidden.
 */
#include "client/ui/shell/localized_label.h"

#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/scene_label_text.h"
#include "client/ui/time_format.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

namespace {

// Turns backslash plus n into one line break: the four characters a, backslash, n, b come out as
// three. A backslash at the very end stays.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

// The subscription state is left out: a copied subscribed_ would make OnEnable skip its own Add.
LocalizedLabel::LocalizedLabel(const LocalizedLabel& original)
    : engine::Behaviour(original),
      _tmLabel(original._tmLabel),
      _tmLabelNoUI(original._tmLabelNoUI),
      _uLabel(original._uLabel),
      _normalizeCaps(original._normalizeCaps) {}

void LocalizedLabel::CacheKey() {
  if (!_tmLabel) _tmLabel = GetComponent<engine::RichText>();
  if (_tmLabel) {
    _cachedKey = _tmLabel->GetText();
    hasKey_ = true;
  }
  if (!_uLabel) _uLabel = GetComponent<engine::Text>();
  if (_uLabel) {
    _cachedKey = _uLabel->GetText();
    hasKey_ = true;
  }
  if (detail::TakeSceneLabel(GetGameObject(), _tmLabelNoUI, _cachedKey)) hasKey_ = true;
  Localize();
}

void LocalizedLabel::Localize() {
  // OnEnable can come before the key is cached; looking up the empty key would show "#".
  if (!hasKey_) return;
  std::string text = GameLocalization::Of(GetWorld()).Localize(_cachedKey);
  if (_normalizeCaps) text = StringFormat::NormalizeCaps(text);
  if (_tmLabel || detail::HasSceneLabel(_tmLabelNoUI)) {
    // This changes the shared string, so a plain label beside a rich one gets the breaks too.
    text = WithLineBreaks(text);
    if (_tmLabel) _tmLabel->SetText(text);
    detail::SetSceneLabelText(_tmLabelNoUI, text);
  }
  if (_uLabel) _uLabel->SetText(text);
}

std::string LocalizedLabel::GetKey() {
  if (!hasKey_) CacheKey();
  return _cachedKey;
}

void LocalizedLabel::OnEnable() {
  if (!subscribed_) {
    subscription_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { OnLanguageChanged(); });
    subscribed_ = true;
  }
  Localize();
}

void LocalizedLabel::Start() { CacheKey(); }

void LocalizedLabel::OnDisable() {
  if (!subscribed_) return;
  if (GameLocalization* texts = GetWorld().Statics().Find<GameLocalization>()) texts->OnLocalizationChanged().Remove(subscription_);
  subscribed_ = false;
}

}  // namespace cairn::ui
