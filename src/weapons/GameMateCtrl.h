#pragma once
// GameMateCtrl: the component on the root of a mate model ("Prefabs/GameMate/<name>"). It dresses
// each equipment mesh of the model in one of two materials: `matCartoon` while the piece is not
// complete (collected below its maximum, or temporary fragments still waiting to fly in), else
// `matStandard`. `goEquipments` lists the meshes in the order of the mate's `equipments`.
//
// OnInit(mateId), called by GameMatePanel right after the model is made: an owned mate keeps the
// materials the model was built with, and so does a model whose mesh count differs from its
// row's piece count; otherwise `isDataCorrect` is set, `lineRange` goes to "_Range" of
// `matCartoon` and `offsetW` to the w of its "_LightDir", and every mesh with a renderer gets its
// material. From then on "SET_MATE_EQUIPMENT"(piece id, complete) switches the piece's mesh;
// the listener's event is permanent and the listener leaves with the object. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/events/ListenerHandle.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace corvane {
struct GameMateDefine;
}

class GameMateCtrl : public km::Component {
public:
    static constexpr const char* kSetMateEquipment = "SET_MATE_EQUIPMENT";

    int32_t id = 0;
    std::vector<km::Handle<km::GameObject>> goEquipments;
    const corvane::GameMateDefine* curGameMate = nullptr;
    km::MaterialRef matCartoon;
    km::MaterialRef matStandard;
    bool isDataCorrect = false;
    float lineRange = 0.0f;
    float offsetW = 0.35f;

    void OnInit(int32_t mateId);
    void SetMateEquipmentInfo(int32_t id, bool isComplete);

    void Awake() override;
    void OnDestroy() override;

private:
    km::Subscription listener_;
};
