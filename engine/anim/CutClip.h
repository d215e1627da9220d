#pragma once
// Cut clips: a clip made of a frame range of another clip, for players that show one stretch of
// a longer clip (a progress bar that jumps to a frame, then plays the next few frames).
//
//   km::ClipRef part = km::CutClip(*bar.GetClip(), 0, 63, "cutClip_");
//   bar.AddClip(part);                                  // or km::AddCutClip(bar, src, name, 0, 63)
//
// Frames are counted at the source clip's frame rate (frame k at k / FrameRate() seconds); the
// range is inclusive and clamped to the clip (a first frame below 0 reads 0, frames past the end
// read the end). A range whose last frame comes before its first is taken in order.
//
// The cut is exact: every curve keeps its keys inside the range, shifted to start at 0, and gets
// a key at each end of the range with the curve's value and slope there (the same cubic, so the
// cut samples like the source); a stepped segment stays stepped. Outside its keys a curve holds
// its end values in the cut (its loop or ping-pong wrap, if any, is sampled at the two ends and
// not repeated). Events inside the range, ends included, are kept, shifted. The cut has the
// source's wrap mode and frame rate and the length of the range.

#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace km {

class AnimationState;
class ClipPlayer;

// The frames `firstFrame` to `lastFrame` of `source`, named `name`.
ClipRef CutClip(const AnimationClip& source, int firstFrame, int lastFrame, std::string name);

// The part of one curve between two times (seconds of the source), shifted to start at 0.
Curve CutCurve(const Curve& curve, float from, float to);

// Adds the cut of `source` to `player` as the state `name` (ClipPlayer::AddClip: a state of that
// name takes the new clip). Null for a null source.
AnimationState* AddCutClip(ClipPlayer& player, const ClipRef& source, std::string_view name, int firstFrame,
                           int lastFrame);

}  // namespace km
