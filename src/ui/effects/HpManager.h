#pragma once
// HpManager: the mesh life bar that hangs above a monster: three MeshItem layers, the background
// (hpbottom), a trailing layer (hpMiddle) that follows a life loss over half a second and the
// top layer (hpTop) that jumps at once.
//   Init(target)    originalLife = the target's life now; the three layers are built; the bar
//                   hides and goes under the target's enemy controller's hpBarPos (local
//                   placement kept), when there is one.
//   OnAttacked(l)   the first report shows the bar; with l > 0 on a living monster the top
//                   layer jumps to l / originalLife and the middle one starts moving there. A bar
//                   made with 0 life (or less) moves no layer.
//   OnDie()         latches isDie and hides the bar.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/effects/MeshItem.h"

class TargetObject;

namespace corvane::UI {

class HpManager : public km::Component {
public:
    km::Handle<MeshItem> hpTop;
    km::Handle<MeshItem> hpMiddle;
    km::Handle<MeshItem> hpbottom;
    bool isDie = false;
    int32_t originalLife = 0;
    bool isAttacked = false;

    void Init(TargetObject* targetObject);
    void OnAttacked(int32_t life);
    void OnDie();
};

}  // namespace corvane::UI
