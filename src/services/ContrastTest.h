#pragma once
// The player's A/B group and the switches read from it. So far only the install step's switch
// is here; the group selection fills the metas of the chosen group.

#include <vector>

class ContrastTest {
public:
    // The selected group's metas (empty until a group is selected).
    static const std::vector<int>& Metas();
    static void SetMetas(std::vector<int> metas);

    // The group has meta 3: the variant configuration is installed over the defaults.
    static bool overwriteCfg();
};
