/*
 * Turns a shot's outcome into one voice clip and hands it to the sound manager. The hit count
 * selects either a fixed multi-hit clip or the number lookup, and both public players end in the
 * same check that stays silent for None.
 */
#include "battle/match/ShootResultSound.h"

#include "data/tables/CommonDefines.h"
#include "engine/core/Random.h"
#include "frame/sound/SoundManager.h"
#include "shooting/player/Statistic.h"

namespace {

using SE = Qel::Sound::SoundEnum;
using Defines = Qel::Data::CommonDefines;

SE NumberVoice(const Statistic& analyse, int totalScore) {
    int first = -1;
    if (const auto shot = analyse.getCurRound();
        shot && !analyse.multiTarget && shot->listResults && !shot->listResults->empty())
        first = shot->listResults->front().hitScore;
    const int s = analyse.multiTarget ? totalScore : first;
    // The size of SOUND_POINTSCORE_SE bounds both lookups, so SOUND_SCORE_SE must be at least as
    // long. The -1 of a missing shot also ends here, before a random number is drawn.
    if (s < 0 || s >= static_cast<int>(Defines::SOUND_POINTSCORE_SE.size())) return SE::None;
    const bool plain = km::Random::Global().Range(0, 2) == 1;
    return plain ? Defines::SOUND_SCORE_SE[s] : Defines::SOUND_POINTSCORE_SE[s];
}

void Play(SE clip) {
    if (clip != SE::None) Qel::Sound::SoundManager::Instance().PlaySoundfx(clip, false);
}

}  // namespace

SE ShootResultSound::Choose(const Statistic& analyse, int numberOfHitted, int totalScore) {
    if (numberOfHitted <= 1) return NumberVoice(analyse, totalScore);
    if (numberOfHitted == 2) return SE::VO_X10POINT_00;
    if (numberOfHitted == 3) return SE::VO_X10POINT_02;
    return SE::VO_X10POINT_01;
}

void ShootResultSound::PlayScoreSounds(const Statistic& analyse, int numberOfHitted, int totalScore) {
    Play(Choose(analyse, numberOfHitted, totalScore));
}

void ShootResultSound::PlayScoreSound(const Statistic& analyse, int totalScore) {
    Play(NumberVoice(analyse, totalScore));
}
