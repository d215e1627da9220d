#include "menu/GameMediator.h"

#include <cstdint>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "frame/core/Core.h"
#include "frame/state/GamePlayFSM.h"

using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

MuteType GameMediator::SwitchBgm() {
    return checkMuteFlag(MuteType::BG);
}

MuteType GameMediator::SwitchSound() {
    return checkMuteFlag(MuteType::SoundEff);
}

MuteType GameMediator::checkMuteFlag(MuteType flag) {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) return MuteType::None;
    const MuteType stored = MuteTypeCls::FromStored(proxy->MuteType());
    const MuteType next =
        MuteTypeCls::check(stored, flag) ? MuteTypeCls::clear(stored, flag) : MuteTypeCls::set(stored, flag);
    const auto value = static_cast<int16_t>(next);
    proxy->MuteType(value);
    if (flag == MuteType::BG && QelCore::Core::GameFSM) {
        Qel::FSM::StateParam<Qel::FSM::GameState> param;
        param.obj = value;
        QelCore::Core::GameFSM->handleStateChg(param, Qel::FSM::GameState::MuteChanged);
    }
    return next;
}
