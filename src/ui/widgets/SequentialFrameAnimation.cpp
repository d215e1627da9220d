/*
 * Advances a sprite index by elapsed game time in Update. Load must run first, as it takes the
 * image, sets the frame limit and turns m_play on. Play does nothing while m_play is set.
 */
#include "ui/widgets/SequentialFrameAnimation.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
constexpr int32_t kFrames = 10;
}

void SequentialFrameAnimation::Start() {
    if (m_auto) Load();
}

void SequentialFrameAnimation::Load() {
    km::Image* own = GetGameObject()->GetComponent<km::Image>();
    m_image = own ? own->GetHandleAs<km::Image>() : km::Handle<km::Image>{};
    m_endIdex = kFrames;
    spriteListCount = kFrames;
    m_play = true;
}

void SequentialFrameAnimation::Play() {
    if (m_play) return;
    m_curIdex = 1;
    Load();
}

void SequentialFrameAnimation::Update() {
    // A zero or negative m_fps pauses the animation, which also keeps the division below from
    // dividing by zero.
    if (!m_play || m_fps <= 0) return;
    const float step = 1.0f / static_cast<float>(m_fps);
    m_delta += static_cast<float>(km::Time::DeltaTime());
    if (m_delta <= step) return;
    // Carries the remainder over: at 5 fps a step is 0.2, so 0.25 leaves 0.05. At most one index
    // is taken per update, so a long frame is caught up over later ones.
    m_delta -= step;
    m_curIdex += 1;
    // Without m_loop this returns before a sprite is set, so the last one set stays on the image.
    if (m_curIdex >= spriteListCount) {
        m_play = m_loop;
        if (!m_loop) return;
        m_curIdex = 1;
    }
    km::Log::Debugf("play Anim is  idex -- > {}", m_curIdex);
    km::Image* image = m_image.Get();
    if (image && m_curIdex < static_cast<int32_t>(m_spriteList.size()))
        image->SetSprite(m_spriteList[static_cast<size_t>(m_curIdex)]);
}

KM_COMPONENT(SequentialFrameAnimation, "SequentialFrameAnimation",
             km::Field("m_fps", &SequentialFrameAnimation::m_fps),
             km::Field("m_auto", &SequentialFrameAnimation::m_auto),
             km::Field("m_loop", &SequentialFrameAnimation::m_loop),
             km::Field("m_spriteList", &SequentialFrameAnimation::m_spriteList),
             km::Field("m_startIdex", &SequentialFrameAnimation::m_startIdex),
             km::Field("m_endIdex", &SequentialFrameAnimation::m_endIdex));
