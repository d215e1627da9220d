#pragma once
// SoundController: a scene's table of named audio sources, and the mute test that components
// ask before they play their own audio sources.
//
// When created it becomes the current controller (instance()) and its object, when it is a root
// object, is kept across scene loads. When it first runs it takes every active audio source on its object and
// below, under the name of the source's object (names are meant to be unique; the first one stays).
//
//   IsSoundOn()         the player's mute flags from the data core's level-progress record
//                       (None without a data core or for an undefined stored value): true unless
//                       effects are muted. It does not depend on any controller.
//   Play(name, delay)   nothing while sound is off; a name it does not hold logs
//                       "Cant get sound: <name>"; a source that is playing is left alone;
//                       otherwise the source plays after `delay` real seconds when that is above
//                       0, else at once. Play(name) is Play(name, 0).
//   Stop(name)          stops the named source when it holds it.
// Main thread only.

#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class SoundController : public km::Component {
public:
    km::Handle<km::AudioSource> bgm;  // set on the object; nothing reads it

    // The latest created controller while it lives, else null.
    static SoundController* instance();
    static bool IsSoundOn();

    void Play(const std::string& soundName);
    void Play(const std::string& soundName, float delaySecs);
    void Stop(const std::string& soundName);

    // The sources taken when the controller first ran, by object name.
    const std::map<std::string, km::Handle<km::AudioSource>>& sounds() const { return sounds_; }

    void Awake() override;
    void Start() override;

private:
    km::AudioSource* Find(const std::string& soundName) const;

    std::map<std::string, km::Handle<km::AudioSource>> sounds_;
};
