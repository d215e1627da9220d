/*
 * Switches groups of scene objects once per component start, both components going through SetAll.
 * CrownTestCtrl decides directly in Start, while CountDownTest defers Apply through a routine, so
 * its switches land after those made earlier in the first frame.
 */
#include "modes/CountDownTest.h"

#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/schedule/Routine.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"
#include "services/ads/ContrastTest.h"

namespace {

// Answers false when the core, proxy, tables or row is missing, and Apply then leaves the objects
// as they were.
bool TimeLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::ChallengeDataDefine* row =
        proxy && tables ? tables->GetChallengeDataByID(proxy->param().choosenFieldID) : nullptr;
    return row && row->ConstraintType == static_cast<int>(Global::Enum_ConstraintType::Time);
}

void SetAll(const std::vector<km::Handle<km::GameObject>>& list, bool on) {
    for (const auto& h : list)
        if (km::GameObject* o = h.Get()) o->SetActive(on);
}

// Takes the handle by value because the component may be destroyed while the routine is suspended.
km::Routine AfterFirstFrame(km::Handle<CountDownTest> self) {
    co_await km::WaitEndOfFrame{};
    if (CountDownTest* t = self.Get()) t->Apply();
}

}  // namespace

void CountDownTest::Start() {
    km::Routines::Start(GetGameObject(), AfterFirstFrame(GetHandleAs<CountDownTest>()), "CountDownTest");
}

void CountDownTest::Apply() {
    if (ContrastTest::ArcheryNewCrown() || !TimeLevel()) return;
    // The order decides overlaps: an object in both lists ends up inactive.
    SetAll(show, true);
    SetAll(hid, false);
}

void CrownTestCtrl::Start() {
    // Two components with opposite isNewCrown values thus show one group and hide the other.
    SetAll(_gameObjects, ContrastTest::ArcheryNewCrown() == isNewCrown);
}

KM_COMPONENT(CountDownTest, "CountDownTest", km::Field("show", &CountDownTest::show),
             km::Field("hid", &CountDownTest::hid));
KM_COMPONENT(CrownTestCtrl, "CrownTestCtrl", km::Field("isNewCrown", &CrownTestCtrl::isNewCrown),
             km::Field("_gameObjects", &CrownTestCtrl::_gameObjects));
