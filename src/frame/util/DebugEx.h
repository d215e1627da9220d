#pragma once
// Development-only logging facade: coloured log lines, exceptions, a debugger break and debug
// lines for the 3D view. Nothing in the game calls it; the game's own error reporting writes
// to km::Log directly. The operations are always built; EnableDebug switches their output.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <exception>
#include <string_view>
#include <vector>

namespace Qel::Util {

class DebugEx {
public:
    // Every operation but Break does nothing while this is false. True from the start (and
    // after a reset).
    static bool& EnableDebug;

    // The names of the two build conditions that development builds define.
    static constexpr const char* STR_CHECK = "KM_EDITOR";
    static constexpr const char* SUB_CHECK = "DEBUG";

    static constexpr const char* RED = "red";
    static constexpr const char* GREEN = "green";
    static constexpr const char* YELLOW = "yellow";
    static constexpr const char* PURPLE = "purple";

    // "<color={color}>{message}</color>" as an information, warning or error line.
    static void Log(std::string_view message, std::string_view color = GREEN);
    static void LogWarning(std::string_view message, std::string_view color = YELLOW);
    static void LogError(std::string_view message, std::string_view color = RED);
    // The exception's text as an error line.
    static void LogException(const std::exception& exception);

    // Stops in the debugger when one is attached (whatever EnableDebug says); nothing otherwise.
    static void Break();

    // A debug line between two points. With no renderer the lines are kept here, at most
    // kMaxLines (the oldest go first), for whatever shows them.
    struct Line {
        glm::vec3 start;
        glm::vec3 end;
        glm::vec4 color;
        float duration;
        bool depthTest;
    };
    static constexpr size_t kMaxLines = 1024;
    static void DrawLine(const glm::vec3& start, const glm::vec3& end,
                         const glm::vec4& color = glm::vec4(1.0f), float duration = 0.0f,
                         bool depthTest = true);
    static const std::vector<Line>& Lines();

    static void Reset();
};

}  // namespace Qel::Util
