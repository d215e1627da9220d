#pragma once
// TrailRenderer: a renderer that would draw a trail behind its moving object (headless: state
// only). `emitting` switches new trail on and off; Clear() drops the trail drawn so far (counted
// in ClearCount(), so callers can see that it happened).

#include "engine/render/Renderer.h"

namespace km {

class TrailRenderer : public Renderer {
public:
    bool GetEmitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    // Seconds a trail point lives.
    float GetTime() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float GetStartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float GetEndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void Clear() { ++clears_; }
    int ClearCount() const { return clears_; }

private:
    bool emitting_ = true;
    float time_ = 5.0f;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    int clears_ = 0;
};

}  // namespace km
