/*
 * Ties the room table's column names to RoomBuid members for the CSV reader and writer; `id` comes
 * first because a line's first cell is read as its key.
 */
#include "data/csv/RoomBuid.h"

std::span<const tarvo::CSVProperty<RoomBuid>> RoomBuid::CSVProperties() {
    static const tarvo::CSVProperty<RoomBuid> kProperties[] = {
        {"id", &RoomBuid::id, {}},
        {"templateNum", &RoomBuid::templateNum, {}},
        {"complexName", &RoomBuid::complexName, {}},
        {"roomID", &RoomBuid::roomID, {}},
        {"monsterIDs", &RoomBuid::monsterIDs, {}},
        {"prefabNames", &RoomBuid::prefabNames, {}},
        {"prefabPos", &RoomBuid::prefabPos, {}},
        {"prefabScales", &RoomBuid::prefabScales, {}},
        {"prefabRotations", &RoomBuid::prefabRotations, {}},
        {"block", &RoomBuid::block, {}},
    };
    return kProperties;
}
