#pragma once
// The shooter's states, which the arm, aim assist, HUD and battle view read, and the load bits
// that keep its input closed until the crosshair, the projectile and the field's entrance are
// ready. Shooter names them as Shooter::Shoot_Status and Shooter::Aiming_Status.

#include <array>
#include <cstdint>
#include <string_view>

// The firing state.
enum class Shoot_Status : int32_t { Disable = 0, Idle = 1, Drawing = 2, Aiming = 3, Loosing = 4 };
inline constexpr std::array<std::string_view, 5> kShootStatusNames = {"Disable", "Idle", "Drawing", "Aiming",
                                                                      "Loosing"};

// The aiming sub-state.
enum class Aiming_Status : int32_t { None = 0, Aim_Start = 1, Aim_ZoomIn = 2, Aim_End = 3 };
inline constexpr std::array<std::string_view, 4> kAimingStatusNames = {"None", "Aim_Start", "Aim_ZoomIn",
                                                                       "Aim_End"};

// The load bits (a bit set).
enum class Shoot_Res_Status : int32_t {
    None = 0,
    Crosshair_Loaded = 1,
    Arrow_Loaded = 2,
    AttendAnim = 4,
    All_Done = 7,
};

// Bit-set helpers over Shoot_Res_Status.
struct Shoot_ResCls {
    // Every bit of `totest` is set in `flags`.
    static constexpr bool check(Shoot_Res_Status flags, Shoot_Res_Status totest) {
        return (static_cast<int32_t>(flags) & static_cast<int32_t>(totest)) == static_cast<int32_t>(totest);
    }
    static constexpr Shoot_Res_Status set(Shoot_Res_Status flags, Shoot_Res_Status totest) {
        return static_cast<Shoot_Res_Status>(static_cast<int32_t>(flags) | static_cast<int32_t>(totest));
    }
    static constexpr Shoot_Res_Status clear(Shoot_Res_Status flags, Shoot_Res_Status bits) {
        return static_cast<Shoot_Res_Status>(static_cast<int32_t>(flags) & ~static_cast<int32_t>(bits));
    }
};

// The crosshair's animation states.
enum class Bow_Anim : int32_t {
    idle = 0,
    pull = 1,
    shoot = 2,
    shake = 3,
    intro = 4,
    hit = 5,
    end = 6,
    stand = 7,
    fastShoot = 8
};
