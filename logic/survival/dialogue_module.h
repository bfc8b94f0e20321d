#pragma once
// Chains of lines that characters speak (a dialogue interaction, the revival trader), grouped by
// chain id when the core is built; a chain's lines keep their definitions order.

#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/value_types.h"

namespace cairn {

class Dialogue final : public LocalizableBaseItemDef {
 public:
  std::string ChainId;
  float ShowTime = 0;        // seconds the line is shown
  std::string OverrideIcon;  // instead of the line's own icon; empty for none
  std::string OverrideName;  // a title key instead of the line's name key; empty for none

  bool HasOverrideIcon() const { return !OverrideIcon.empty(); }
  bool HasOverrideTitle() const { return !OverrideName.empty(); }

  CAIRN_DEFINITION(Dialogue, "CommonModules.Dialogue", (id, Id), (chainId, ChainId), (showTime, ShowTime),
                   (overrideIcon, OverrideIcon), (overrideName, OverrideName))
};

class DialogueChain {
 public:
  std::string ChainId;
  List<const Dialogue*> Dialogues;

  // False only for the chain's last line (by identity).
  bool HasNextDialogue(const Dialogue* currentDialogue) const;
  // The line after it; null after the last; the first line for a line of another chain.
  const Dialogue* GetNext(const Dialogue* currentDialogue) const;
};

class DialogueModule final : public ISharedModule {
 public:
  CAIRN_MODULE(DialogueModule, "CommonModules.DialogueModule");
  using CairnInject = di::Inject<const IDefinitions&>;
  explicit DialogueModule(const IDefinitions& definitions);

  // Throws KeyNotFoundError for a chain id no line has.
  const DialogueChain& GetChain(const std::string& chainId) const { return chains_.At(chainId); }

 private:
  Dictionary<std::string, DialogueChain> chains_;
};

}  // namespace cairn
