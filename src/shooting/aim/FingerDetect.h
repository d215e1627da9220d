#pragma once
// FingerDetect: whether the finger covers the crosshair, made per match for the eye camera and
// the hand. So far a stand-in with nothing in it.

class FingerDetect {};
