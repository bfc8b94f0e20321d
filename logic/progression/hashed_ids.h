#pragma once
// The hashed ids of the game's own definition records: locations, quests, quest items and shop
// entries. They are of the core's id family (core/defs/hashed_id.h): one integer, the string
// hash of the record's id text, written bare in every format; an id made from the same text in
// any id type carries the same number, but two id types meet only through their integers.

#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"

namespace cairn {

class Location;
class QuestConfig;
class QuestItemDef;
class ShopResource;

// Names a Location (an island or a sub-location of the global map).
CAIRN_HASHED_ID_FROM(LocationItemHashName, "CommonModules.Modules.Serialization.LocationItemHashName", Location,
                     FromQuestConfigItem, Location);

// Names a QuestConfig: the key of the quest map and the stored id of a quest.
CAIRN_HASHED_ID_FROM(QuestHashName, "CommonModules.Modules.Serialization.QuestHashName", QuestConfig,
                     FromQuestConfigItem, QuestConfig);

// Names a QuestItemDef: the entries of the found quest items.
CAIRN_HASHED_ID_FROM(QuestItemHashName, "CommonModules.Modules.Serialization.QuestItemHashName", QuestItemDef,
                     FromQuestConfigItem, QuestItemDef);

// Names a ShopResource (a shop entry, itself an item record); its factory takes any item record.
CAIRN_HASHED_ID_FROM(ShopResourceItemHashName, "CommonModules.Modules.Serialization.ShopResourceItemHashName",
                     ShopResource, FromGameItem, GameItemDef);

}  // namespace cairn
