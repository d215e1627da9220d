/*
 * Concurrent first callers wait here until libcurl's global set-up has finished.
 */
#include "engine/net/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace km {

void CurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace km
