#pragma once
// libcurl's process-wide initialisation, done once for every kind of transfer (the web requests
// and the blocking ones), whichever thread starts the first.

namespace km {

void CurlGlobalInit();

}  // namespace km
