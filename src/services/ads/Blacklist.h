#pragma once
// Blacklist: the devices on which no ad is ever requested. The device code is the system's
// device name (android.os.Build.DEVICE, read over the Java call bridge on first use and kept for
// the process), upper-cased, so "fiji" is listed as "FIJI". Main thread only.

#include <array>
#include <string>
#include <string_view>

class Blacklist {
public:
    static constexpr std::array<std::string_view, 14> kDevices = {
        "U500",     "7305X",    "MMH61M",  "P731F30",        "FIJI",         "BALI",   "P731F50",
        "HWDRA-MG", "HWMRD-M1", "P932F50", "KING_KONG_7_4G", "HWCRO-U6580M", "NAMATH", "HULK_7_KIDS_WIFI"};

    // Whether this device is listed (an exact match of the upper-cased code).
    static bool Has();
    // The cached device code (read on first use).
    static const std::string& DeviceCode();
};
