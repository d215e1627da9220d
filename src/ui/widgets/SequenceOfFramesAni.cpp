/*
 * Steps through sprites in FixedUpdate. Play and Stop only set flags that it reads. A stop waits
 * until the index is back at 0.
 */
#include "ui/widgets/SequenceOfFramesAni.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

void SequenceOfFramesAni::Start() {
    if (AutoPlay) Play();
}

// Cancels a pending stop but keeps curIndex, timer and loopCount, so play goes on from where it
// was.
void SequenceOfFramesAni::Play() {
    IsStop = false;
    isPlay = true;
}

int32_t SequenceOfFramesAni::count() const {
    if (mSequenceSprite.empty()) {
        km::Log::Error(" can not find sequence sprite");
        return 0;
    }
    return static_cast<int32_t>(mSequenceSprite.size()) - 1;
}

void SequenceOfFramesAni::Show(int32_t index) {
    km::Image* image = mImage.Get();
    if (image && index >= 0 && index < static_cast<int32_t>(mSequenceSprite.size()))
        image->SetSprite(mSequenceSprite[static_cast<size_t>(index)]);
}

void SequenceOfFramesAni::FixedUpdate() {
    if (!isPlay) return;
    timer += static_cast<float>(km::Time::FixedDeltaTime());
    if (timer < intervals) return;
    curIndex += 1;
    // count() is the last index, so with four sprites the indexes run 1, 2, 0: reaching 3 fails
    // the test and wraps.
    if (curIndex < count()) {
        Show(curIndex);
    } else {
        curIndex = 0;
        loopCount += 1;
        // loopCount starts at 1: with loopTimes 2 the first wrap makes it 2 and play goes on, the
        // second makes it 3 and play ends.
        if (loopTimes != -1 && loopTimes < loopCount) isPlay = false;
        Show(0);
    }
    if (curIndex == 0 && IsStop) isPlay = false;
    // Drops the time beyond intervals: with 0.05 and fixed steps of 0.02, the sprite changes every
    // third step.
    timer = 0.0f;
}

KM_COMPONENT(SequenceOfFramesAni, "SequenceOfFramesAni",
             km::Field("mSequenceSprite", &SequenceOfFramesAni::mSequenceSprite),
             km::Field("isPlay", &SequenceOfFramesAni::isPlay),
             km::Field("curIndex", &SequenceOfFramesAni::curIndex),
             km::Field("mImage", &SequenceOfFramesAni::mImage),
             km::Field("intervals", &SequenceOfFramesAni::intervals),
             km::Field("timer", &SequenceOfFramesAni::timer),
             km::Field("AutoPlay", &SequenceOfFramesAni::AutoPlay),
             km::Field("IsStop", &SequenceOfFramesAni::IsStop),
             km::Field("loopTimes", &SequenceOfFramesAni::loopTimes),
             km::Field("loopCount", &SequenceOfFramesAni::loopCount));
