#pragma once
// The libcurl functions that the mail and web-service layers call, the library opened at the
// first of them.
#include <curl/curl.h>

#include "platform/library.h"

namespace platform {

QUORVEL_LAZY(curlLibrary, curl_global_init);
QUORVEL_LAZY(curlLibrary, curl_easy_init);
QUORVEL_LAZY(curlLibrary, curl_easy_setopt);
QUORVEL_LAZY(curlLibrary, curl_easy_getinfo);
QUORVEL_LAZY(curlLibrary, curl_easy_perform);
QUORVEL_LAZY(curlLibrary, curl_easy_cleanup);
QUORVEL_LAZY(curlLibrary, curl_easy_strerror);
QUORVEL_LAZY(curlLibrary, curl_slist_append);
QUORVEL_LAZY(curlLibrary, curl_slist_free_all);
QUORVEL_LAZY(curlLibrary, curl_mime_init);
QUORVEL_LAZY(curlLibrary, curl_mime_addpart);
QUORVEL_LAZY(curlLibrary, curl_mime_data);
QUORVEL_LAZY(curlLibrary, curl_mime_type);
QUORVEL_LAZY(curlLibrary, curl_mime_encoder);
QUORVEL_LAZY(curlLibrary, curl_mime_filedata);
QUORVEL_LAZY(curlLibrary, curl_mime_free);

}  // namespace platform
