/*
 * Holds the listed sources and the frame callback in one resettable state. Enabling a source leads
 * to Add, which lists it and ensures the callback; the callback then passes the frame's unscaled
 * time to each listed source.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ActiveList.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct AudioState {
    ActiveList<AudioSource> sources;
    PhaseSystem system;
};

AudioState& State() {
    static Resettable<AudioState> state("km.audio.system", ResetLayer::Systems);
    return *state;
}

}  // namespace

void AudioSystem::Advance(double realDt) {
    State().sources.ForEach([realDt](AudioSource& s) { s.Advance(realDt); });
}

size_t AudioSystem::SourceCount() {
    return State().sources.Size();
}

void AudioSystem::Add(AudioSource* s) {
    if (!s->IsActiveAndEnabled()) return;
    auto& st = State();
    st.sources.Add(s);
    st.system.Ensure(FramePhase::Animation, "audio", kAudioPhaseOrder,
                     [] { AudioSystem::Advance(Time::UnscaledDeltaTime()); });
}

void AudioSystem::Remove(AudioSource* s) {
    State().sources.Remove(s);
}

void AudioSystem::Reset() {
    auto& s = State();
    s.sources.Clear();
    // Dropped together with the list; the next Add calls Ensure again.
    s.system.Forget();
}

}  // namespace km
