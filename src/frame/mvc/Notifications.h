#pragma once
// The framework's notification names (short lower-case words; body and type are optional).
//
//   name        body                  type           handled by
//   "startup"   none                  none           command StartupCommand
//   "cred"      none                  none           the splash mediator
//   "ready"     none                  none           the menu mediator
//   "sready"    none                  none           the battle mediator
//   "free"      none                  none           the battle mediator
//   "quit"      none                  none           the quit-dialog mediator
//   "loading"   text "mute"           "in" or "out"  the loading-curtain mediator
//   "loadpro"   float, 0 to 1         none           the loading-curtain mediator
//   "loadmute"  any                   text           the loading-curtain mediator
//   "recs"      text: video file name none           nobody

namespace EventsEnum {
inline constexpr const char* STARTUP = "startup";
}

namespace Notify {
inline constexpr const char* kStartup = "startup";
inline constexpr const char* kCred = "cred";
inline constexpr const char* kReady = "ready";
inline constexpr const char* kShootReady = "sready";
inline constexpr const char* kFree = "free";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kLoading = "loading";
inline constexpr const char* kLoadProgress = "loadpro";
inline constexpr const char* kLoadMute = "loadmute";
inline constexpr const char* kRecords = "recs";
}  // namespace Notify
