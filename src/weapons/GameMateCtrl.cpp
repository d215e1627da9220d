/*
 * Keeps the materials of a mate model's meshes in step with the player's fragments. OnInit finds
 * the table row, checks that meshes and pieces can pair up by index, and gives the meshes their
 * first materials. Afterwards the messenger listener made in Awake passes single changes to
 * SetMateEquipmentInfo. `isDataCorrect` joins the two: OnInit sets it only once its checks have
 * passed, and without it events are ignored.
 */
#include "weapons/GameMateCtrl.h"

#include <algorithm>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/render/Renderer.h"

namespace {

km::Renderer* RendererOf(const km::Handle<km::GameObject>& mesh) {
    km::GameObject* obj = mesh.Get();
    return obj ? obj->GetComponent<km::Renderer>() : nullptr;
}

}  // namespace

void GameMateCtrl::Awake() {
    km::Messenger::MarkAsPermanent(kSetMateEquipment);
    const km::Handle<GameMateCtrl> me = GetHandleAs<GameMateCtrl>();
    listener_ = km::Subscription(km::Messenger::AddListener<int32_t, bool>(
        kSetMateEquipment, [me](const int32_t& piece, const bool& complete) {
            if (GameMateCtrl* c = me.Get()) c->SetMateEquipmentInfo(piece, complete);
        }));
}

void GameMateCtrl::OnDestroy() {
    listener_.Cancel();
}

void GameMateCtrl::OnInit(int32_t mateId) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    curGameMate = tables ? tables->GetGameMateByID(mateId) : nullptr;
    if (!curGameMate) return;
    const corvane::Player& player = corvane::Player::instance();
    // Leaves before `isDataCorrect` is set, so on a new component later events don't touch an
    // owned mate's materials.
    if (player.MateState(mateId) == corvane::data::MateOwn) return;
    if (curGameMate->equipments.size() != goEquipments.size()) return;
    isDataCorrect = true;
    if (matCartoon) {
        matCartoon->SetFloat("_Range", lineRange);
        // Read first and written back so that x, y and z of the vector survive; only w changes.
        glm::vec4 dir = matCartoon->GetVector("_LightDir");
        dir.w = offsetW;
        matCartoon->SetVector("_LightDir", dir);
    }
    for (size_t i = 0; i < goEquipments.size(); ++i) {
        km::Renderer* r = RendererOf(goEquipments[i]);
        if (!r) continue;
        const int32_t piece = curGameMate->equipments[i];
        const corvane::MateEquipmentDefine* row = tables->GetMateEquipmentByID(piece);
        // Waiting fragments count against a piece: with a maximum of 10, 10 collected and 2 of
        // them still waiting is incomplete. A piece without a table row is incomplete too.
        const bool incomplete = !row || player.GetEquipmentFragments(piece) < row->maxFragmentCount ||
                                player.GetTempEquipmentFragments(piece) > 0;
        r->SetSharedMaterial(incomplete ? matCartoon : matStandard);
    }
}

void GameMateCtrl::SetMateEquipmentInfo(int32_t piece, bool isComplete) {
    if (!isDataCorrect || !curGameMate) return;
    const auto& pieces = curGameMate->equipments;
    const auto it = std::find(pieces.begin(), pieces.end(), piece);
    // The event names a piece and not a mate, so pieces this mate doesn't use are passed over.
    if (it == pieces.end()) return;
    const size_t index = static_cast<size_t>(it - pieces.begin());
    if (index >= goEquipments.size()) return;
    if (km::Renderer* r = RendererOf(goEquipments[index]))
        r->SetSharedMaterial(isComplete ? matStandard : matCartoon);
}

KM_COMPONENT(GameMateCtrl, "GameMateCtrl", km::Field("id", &GameMateCtrl::id),
             km::Field("goEquipments", &GameMateCtrl::goEquipments),
             km::Field("matCartoon", &GameMateCtrl::matCartoon),
             km::Field("matStandard", &GameMateCtrl::matStandard),
             km::Field("lineRange", &GameMateCtrl::lineRange), km::Field("offsetW", &GameMateCtrl::offsetW));
