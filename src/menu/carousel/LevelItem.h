#pragma once
// LevelItem: one cell of the level carousel (LevelsMaker.h), showing the level in itemData. Its
// object is named "Level_<n>" after the level it shows (renamed when the cell is reused), so a
// script can reach a cell's button by path.
//
// Each frame: centring (MoveToCenter(false): only the cell the maker named to centre next), its
// scale (1 - 0.002 * distance from the screen centre, at least 0.4, written only when it
// changes; z stays 1, since a flat z scale leaves the body's rectangle without an inverse and
// pointer hits would miss its button) and its style (selection frame on the selected level only, switched
// only when it differs; text white when selected, else #bbceef; button usable up to maxlevel + 1). Cells of
// index 0 and beyond the number of ordinary levels hide their body "bg". Main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "menu/carousel/ListCell.h"

class LevelStarts;
class LevelsMaker;

class LevelItem : public ListCell<int> {
public:
    static constexpr glm::vec4 kOtherTextColor{0xbb / 255.0f, 0xce / 255.0f, 0xef / 255.0f, 1.0f};

    // The seat that centres `level`: 200 * (level - 1) + 10 * floor(level / 10).
    static float GetLocation(int level);

    km::Handle<km::GameObject> levelTrans;
    km::Handle<LevelStarts> levelStarts;
    km::Handle<LevelsMaker> baseMaker;

    void InitComponents() override;
    void InitEvents() override;
    void UpdateView(int data, int seat) override;
    void OnUpdate() override;

    void OnClick();
    void MoveToCenter(bool click);
    void ScaleSelf();
    void SetStyle();
    // Plays the star animation; returns the length of its clip (0 without one).
    float ShowAnim();
    // The cell's x position (screen pixels on an overlay canvas).
    float PositionX() const;

private:
    void InitStarts();
};
