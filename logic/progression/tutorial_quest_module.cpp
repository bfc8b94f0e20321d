/*
 * Turns a loaded tutorial step's integer flags into booleans and passes the running-giant quest
 * calls on to QuestModule.
 */
#include "logic/progression/tutorial_quest_module.h"

#include "logic/progression/quest_module.h"

namespace cairn {

namespace {
constexpr const char* kRunningGiantQuests[] = {"quest_running_gigant_1", "quest_running_gigant_2"};
}  // namespace

void TutorialItem::CairnOnAfterDeserialize() {
  if (ExceptionCase.empty()) ExceptionCase.push_back(Id);
  PointerStatus = pointerStatusRaw_ != 0;
  GlowStatus = glowStatusRaw_ != 0;
  TextStatus = textStatusRaw_ != 0;
  IsActive = isActiveRaw_ != 0;
}

bool TutorialQuestModule::IsRunningGiantQuestsTaken() const {
  // Only the first id is asked about, which stands for both as long as they are taken together
  // through TakeRunningGiantQuests.
  return quests_->GetQuestState(QuestParameterType::IsTaken, std::string(kRunningGiantQuests[0]));
}

void TutorialQuestModule::TakeRunningGiantQuests() {
  for (const char* id : kRunningGiantQuests) quests_->TakeQuest(id);
}

}  // namespace cairn
