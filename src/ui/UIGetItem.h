#pragma once
// UIGetItem: one obtained item waiting to be shown as a got-item tip: a weapon, a mate
// equipment piece or bullets (item 0), with its count.

#include <cstdint>

#include "ui/UIGetTips.h"

struct UIGetItem {
    int32_t itemId = 0;
    int32_t count = 0;
    UIGetTips::GetItemType type = UIGetTips::GetItemType::AddBullet;

    UIGetItem() = default;
    UIGetItem(int32_t count_, int32_t itemId_, UIGetTips::GetItemType type_)
        : itemId(itemId_), count(count_), type(type_) {}
};
