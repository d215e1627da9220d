# Web requests go through libcurl's multi interface, blocking ones through its easy interface;
# an extra trusted certificate is added to the OpenSSL context libcurl builds.
find_package(CURL REQUIRED)
target_link_libraries(kestrel_engine PRIVATE CURL::libcurl OpenSSL::SSL OpenSSL::Crypto)
