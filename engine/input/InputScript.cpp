/*
 * Reads an input script, one action per line, into a list of actions in file order. Load fetches
 * the file's text and hands it to Parse, which splits each line into words and lets ParseLine
 * check them and fill one action. The first bad line is logged with its number and rejects the
 * whole script, so a caller gets either all the actions or none.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"

namespace km {
namespace {

constexpr int kMaxFinger = 99;

// Splits a line into words; "..." keeps spaces. False on an unclosed quote.
bool Split(std::string_view line, std::vector<std::string>& words) {
    // Cleared here because Parse reuses one vector for all lines.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # also ends an unquoted word, so "up#x" reads as "up"; inside quotes it is ordinary
        // text.
        if (c == '#') break;
        std::string w;
        // Quotes count only at the start of a word, and there is no escape for a quote inside
        // them. A pair with nothing between yields an empty word, which is why ParseLine checks
        // for empty paths and texts.
        if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return false;
            w.assign(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                w.push_back(line[i++]);
        }
        words.push_back(std::move(w));
    }
    return true;
}

// The whole word must be a number: "12x", an empty word or a value beyond 64 bits fails.
bool ToInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToFloat(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", so the finite check is needed to reject them.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Checks single arguments of one line and writes them into the action. A failed check sets error
// and returns false, so in a chain with && the first failure supplies the message. It keeps
// references, so the words and the action must outlive it.
class LineParser {
public:
    LineParser(const std::vector<std::string>& w, InputAction& a) : w_(w), a_(a) {}
    std::string error;

    bool Finger(size_t i) {
        int64_t f;
        // The index is tested first, so a missing word gives the same message as a bad one.
        if (i >= w_.size() || !ToInt(w_[i], f) || f < 0 || f > kMaxFinger) {
            error = "expected a finger number 0.." + std::to_string(kMaxFinger);
            return false;
        }
        a_.finger = static_cast<int>(f);
        return true;
    }
    bool Point(size_t i) {
        double x, y;
        // Points are kept as floats: a coordinate past the float range would become infinite.
        auto fits = [](double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); };
        if (i + 1 >= w_.size() || !ToFloat(w_[i], x) || !ToFloat(w_[i + 1], y) || !fits(x) || !fits(y)) {
            error = "expected a point X Y";
            return false;
        }
        // Appends, so successive calls build a drag path in the order of the words.
        a_.points.emplace_back(static_cast<float>(x), static_cast<float>(y));
        return true;
    }
    // Counts all words, the time and the action name included: "5 down 0 100 200" has 5. The
    // message reads the second word, so that must exist before the call.
    bool Count(size_t n) {
        if (w_.size() != n) {
            error = "wrong number of arguments for '" + w_[1] + "'";
            return false;
        }
        return true;
    }

private:
    const std::vector<std::string>& w_;
    InputAction& a_;
};

// Needs at least one word. On failure the action may be partly filled, and Parse discards it.
bool ParseLine(const std::vector<std::string>& w, InputAction& a, std::string& error) {
    // WHEN
    const std::string& when = w[0];
    // A trailing s makes it a time: "1.5s" is 1.5 seconds, "30" is frame 30.
    if (!when.empty() && (when.back() == 's' || when.back() == 'S')) {
        double t;
        if (!ToFloat(when.substr(0, when.size() - 1), t) || t < 0) {
            error = "bad time '" + when + "'";
            return false;
        }
        a.byTime = true;
        a.time = t;
    } else {
        int64_t f;
        if (!ToInt(when, f) || f < 0) {
            error = "bad frame '" + when + "'";
            return false;
        }
        // Frame 0 is accepted and becomes frame 1.
        a.frame = f < 1 ? 1 : f;
    }
    if (w.size() < 2) {
        error = "missing action";
        return false;
    }
    LineParser p(w, a);
    const std::string& act = w[1];
    bool ok = false;
    if (act == "down" || act == "move") {
        a.type = act == "down" ? InputAction::Type::Down : InputAction::Type::Move;
        ok = p.Count(5) && p.Finger(2) && p.Point(3);
    } else if (act == "up") {
        a.type = InputAction::Type::Up;
        // The point is optional: three words leave it out, five give it, and Count reports
        // anything else.
        ok = (w.size() == 3 || p.Count(5)) && p.Finger(2) && (w.size() == 3 || p.Point(3));
    } else if (act == "cancel") {
        a.type = InputAction::Type::Cancel;
        ok = p.Count(3) && p.Finger(2);
    } else if (act == "drag") {
        a.type = InputAction::Type::Drag;
        int64_t n;
        // Four words precede the points, which come in pairs: "10 drag 0 20 0 0 100 100" has 8
        // words and so two points, and 10 words make three.
        if (w.size() < 8 || (w.size() - 4) % 2 != 0) {
            p.error = "drag needs FINGER N and at least two points";
        } else if (!ToInt(w[3], n) || n < 1 || n > 100000) {
            p.error = "drag needs a frame count N >= 1";
        } else if (p.Finger(2)) {
            a.frames = static_cast<int>(n);
            ok = true;
            for (size_t i = 4; ok && i < w.size(); i += 2)
                ok = p.Point(i);
        }
    } else if (act == "tap") {
        a.type = InputAction::Type::Tap;
        // The point comes first here and the finger is optional; without it the action keeps its
        // default finger.
        ok = (w.size() == 4 || p.Count(5)) && p.Point(2) && (w.size() == 4 || p.Finger(4));
    } else if (act == "tapbutton") {
        a.type = InputAction::Type::TapButton;
        ok = (w.size() == 3 || p.Count(4)) && (w.size() == 3 || p.Finger(3));
        if (ok && w[2].empty()) {
            p.error = "empty object path";
            ok = false;
        }
        if (ok) a.path = w[2];
    } else if (act == "tapwait") {
        a.type = InputAction::Type::TapWait;
        ok = w.size() == 3 || p.Count(4);
        if (ok && w[2].empty()) {
            p.error = "empty object path";
            ok = false;
        }
        // The number goes straight into waitSeconds; when it is left out, the action's default
        // stays.
        if (ok && w.size() == 4 && (!ToFloat(w[3], a.waitSeconds) || a.waitSeconds <= 0)) {
            p.error = "expected a positive number of SECONDS to wait";
            ok = false;
        }
        if (ok) a.path = w[2];
    } else if (act == "key") {
        a.type = InputAction::Type::Key;
        if (p.Count(4)) {
            if (w[2] == "down") {
                a.keyAct = InputAction::KeyAct::Down;
            } else if (w[2] == "up") {
                a.keyAct = InputAction::KeyAct::Up;
            } else if (w[2] == "press") {
                a.keyAct = InputAction::KeyAct::Press;
            } else {
                p.error = "key needs down, up or press";
            }
            // An empty error here means that one of the three key states was recognised, so the
            // key name is worth checking.
            if (p.error.empty()) {
                ok = ParseKeyName(w[3], a.key);
                if (!ok) p.error = "unknown key '" + w[3] + "'";
            }
        }
    } else if (act == "gui") {
        a.type = InputAction::Type::GuiPress;
        ok = p.Count(4);
        if (ok && w[2] != "press") {
            p.error = "expected 'gui press TEXT'";
            ok = false;
        }
        if (ok && w[3].empty()) {
            p.error = "empty button text";
            ok = false;
        }
        // The path field carries the button's text for this action. Text with spaces has to be
        // quoted in the script.
        if (ok) a.path = w[3];
    } else if (act == "dumpui") {
        a.type = InputAction::Type::DumpUi;
        ok = p.Count(2);
    } else if (act == "pause" || act == "resume") {
        a.type = act == "pause" ? InputAction::Type::Pause : InputAction::Type::Resume;
        ok = p.Count(2);
    } else {
        p.error = "unknown action '" + act + "'";
    }
    // Gives a failed line some message even if no check set one.
    if (!ok) error = p.error.empty() ? "bad arguments" : p.error;
    return ok;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name) {
    InputScript script;
    script.name_ = std::string(name);
    std::vector<std::string> words;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets text that ends in a newline, or is empty, yield one last blank line, which is
    // skipped. After a last line without a newline, pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string error;
        if (!Split(line, words)) {
            error = "unclosed quote";
        } else if (words.empty()) {
            // Blank and comment lines are skipped but already counted, so logged numbers match the
            // file.
            continue;
        } else {
            InputAction a;
            a.line = lineNo;
            if (ParseLine(words, a, error)) {
                script.actions_.push_back(std::move(a));
                continue;
            }
        }
        Log::Errorf("input script {} line {}: {}", name, lineNo, error);
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    // Binary mode leaves line ends as they are; Split treats the carriage return of a Windows line
    // end as a space.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("input script {}: cannot be read", file.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // The input stream is tested, not ss: copying an empty file sets the fail bit on ss, yet it is
    // a valid script with no actions.
    if (in.bad()) {
        Log::Errorf("input script {}: read error", file.string());
        return std::nullopt;
    }
    return Parse(ss.str(), file.string());
}

}  // namespace km
