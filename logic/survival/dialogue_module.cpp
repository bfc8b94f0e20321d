/*
 * Walks the dialogue definitions once, appending each line to the chain of its id, and later steps
 * through a chain by comparing line pointers, not their contents.
 */
#include "logic/survival/dialogue_module.h"

#include <algorithm>

namespace cairn {

bool DialogueChain::HasNextDialogue(const Dialogue* currentDialogue) const {
  return Dialogues.empty() || Dialogues.back() != currentDialogue;
}

const Dialogue* DialogueChain::GetNext(const Dialogue* currentDialogue) const {
  const auto it = std::find(Dialogues.begin(), Dialogues.end(), currentDialogue);
  if (it == Dialogues.end()) return Dialogues.empty() ? nullptr : Dialogues.front();
  const auto next = it + 1;
  return next == Dialogues.end() ? nullptr : *next;
}

DialogueModule::DialogueModule(const IDefinitions& definitions) {
  for (const Dialogue* line : AllOrNone<Dialogue>(definitions)) {
    DialogueChain* chain = chains_.Find(line->ChainId);
    if (chain == nullptr) {
      chains_.Add(line->ChainId, DialogueChain{line->ChainId, {}});
      // Looked up again after the add, since the push below must reach the entry held in chains_.
      chain = chains_.Find(line->ChainId);
    }
    chain->Dialogues.push_back(line);
  }
}

}  // namespace cairn
