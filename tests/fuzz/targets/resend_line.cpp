// A line of the game-service client's resend queue: a line that rebuilds gives back the same
// event when written and read again, and the data keeps everything after the second "&".
#include <string>

#include "../FuzzTarget.h"
#include "services/net/GMS.h"

KM_FUZZ_TARGET(resend_line) {
    const std::string_view line = km::fuzz::Text(input);
    int32_t addtime = 0, code = 0;
    std::string data;
    if (!GMS::ParseResendLine(line, addtime, code, data)) return;
    const size_t first = line.find('&');
    FUZZ_CHECK(first != std::string_view::npos);
    const size_t second = line.find('&', first + 1);
    FUZZ_CHECK(second != std::string_view::npos && data == line.substr(second + 1));
    const std::string again = std::to_string(addtime) + "&" + std::to_string(code) + "&" + data;
    int32_t addtime2 = 0, code2 = 0;
    std::string data2;
    FUZZ_CHECK(GMS::ParseResendLine(again, addtime2, code2, data2));
    FUZZ_CHECK(addtime2 == addtime && code2 == code && data2 == data);
}
