#include "localsdk/SdkSettings.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace localsdk {

namespace {

std::optional<Fill> FillOf(std::string_view s) {
    if (s == "fill") return Fill::Fill;
    if (s == "nofill") return Fill::NoFill;
    if (s == "fail-show") return Fill::FailShow;
    if (s == "close-early") return Fill::CloseEarly;
    return std::nullopt;
}

bool FillList(std::string_view value, std::vector<Fill>& out) {
    std::vector<Fill> list;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        auto f = FillOf(
            value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!f) return false;
        list.push_back(*f);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    out = std::move(list);
    return true;
}

bool Seconds(std::string_view value, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

bool ApplyOption(std::string_view option, Settings& s, std::string& error) {
    const size_t eq = option.find('=');
    if (eq == std::string_view::npos) {
        error = "--sdk " + std::string(option) + ": expected KEY=VALUE";
        return false;
    }
    const std::string_view key = option.substr(0, eq);
    const std::string_view value = option.substr(eq + 1);
    bool ok = true;
    if (key == "init") {
        ok = value == "on" || value == "off";
        if (ok) s.init = value == "on";
    } else if (key == "initDelay") {
        ok = Seconds(value, s.initDelay);
    } else if (key == "loadDelay") {
        ok = Seconds(value, s.loadDelay);
    } else if (key == "viewTime") {
        ok = Seconds(value, s.viewTime);
    } else if (key == "fill") {
        ok = FillList(value, s.fillRewarded);
        if (ok) s.fillInterstitial = s.fillOther = s.fillRewarded;
    } else if (key == "fill.rewarded") {
        ok = FillList(value, s.fillRewarded);
    } else if (key == "fill.interstitial") {
        ok = FillList(value, s.fillInterstitial);
    } else if (key == "device") {
        s.device = value;
    } else if (key == "androidId") {
        s.androidId = value;
    } else if (key == "vibrator") {
        ok = value == "on" || value == "off";
        if (ok) s.vibrator = value == "on";
    } else if (key == "purchase") {
        if (value == "ok")
            s.purchase = PurchaseAnswer::Ok;
        else if (value == "pending")
            s.purchase = PurchaseAnswer::Pending;
        else if (value == "cancel")
            s.purchase = PurchaseAnswer::Cancel;
        else if (value == "unavailable")
            s.purchase = PurchaseAnswer::Unavailable;
        else if (value == "owned")
            s.purchase = PurchaseAnswer::Owned;
        else
            ok = false;
    } else {
        error = "--sdk: unknown key '" + std::string(key) + "'";
        return false;
    }
    if (!ok) error = "--sdk " + std::string(key) + ": bad value '" + std::string(value) + "'";
    return ok;
}

}  // namespace localsdk
