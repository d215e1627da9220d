#pragma once
// ArrowCfg: the description of an arrow kind by its resource and the node names of its model (the
// head, the back of the head and the centre). A plain record; nothing reads it yet.

#include <cstdint>
#include <string>

struct ArrowCfg {
    int32_t ID = 0;
    std::string ResourceName;
    std::string SkinName;
    std::string HeadNodeName;
    std::string HeadTailName;
    std::string CenterNodeName;
};
