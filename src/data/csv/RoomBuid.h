#pragma once
// A designed room of a level, one row of the room CSV table.

#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <vector>

#include "data/csv/CSVDataBase.h"
#include "data/csv/CSVProperty.h"

class RoomBuid : public tarvo::CSVDataBase {
public:
    int id = 0;
    int templateNum = 0;
    std::string complexName;
    int roomID = 0;
    std::vector<int> monsterIDs;
    std::vector<std::string> prefabNames;
    std::vector<glm::vec3> prefabPos;
    std::vector<glm::vec3> prefabScales;
    std::vector<glm::vec3> prefabRotations;
    std::string block;

    static std::span<const tarvo::CSVProperty<RoomBuid>> CSVProperties();
};
