// The HTTP library's functions that the HTTP client calls, as calls into the
// library opened on first use (lazy_library.h): most runs make no HTTP call,
// and the library brings some twenty more (TLS, Kerberos, LDAP, SSH...).
// The names are in parentheses because the library's header may define
// type-checking macros of the same names.

#include "platform/lazy_library.h"

#include <curl/curl.h>

#include <cstdarg>

#define MORVANE_CURL(function) platform::lazyFunction<&(function)>(MORVANE_CURL_LIBRARY, #function)

extern "C" {

CURLcode (curl_global_init)(long flags) { return MORVANE_CURL(curl_global_init)(flags); }

CURL *(curl_easy_init)(void) { return MORVANE_CURL(curl_easy_init)(); }

void (curl_easy_cleanup)(CURL *curl) { MORVANE_CURL(curl_easy_cleanup)(curl); }

CURLcode (curl_easy_perform)(CURL *curl) { return MORVANE_CURL(curl_easy_perform)(curl); }

const char *(curl_easy_strerror)(CURLcode code) { return MORVANE_CURL(curl_easy_strerror)(code); }

curl_slist *(curl_slist_append)(curl_slist *list, const char *text)
{
    return MORVANE_CURL(curl_slist_append)(list, text);
}

void (curl_slist_free_all)(curl_slist *list) { MORVANE_CURL(curl_slist_free_all)(list); }

// An option's number says the type of its one argument, as the library
// itself reads it.
CURLcode (curl_easy_setopt)(CURL *curl, CURLoption option, ...)
{
    const auto setOption = MORVANE_CURL(curl_easy_setopt);
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = setOption(curl, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = setOption(curl, option, va_arg(arguments, void *));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = setOption(curl, option, va_arg(arguments, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = setOption(curl, option, va_arg(arguments, curl_off_t));
    } else {
        result = setOption(curl, option, va_arg(arguments, void *));
    }
    va_end(arguments);
    return result;
}

// Every query takes a pointer to where the answer goes.
CURLcode (curl_easy_getinfo)(CURL *curl, CURLINFO info, ...)
{
    va_list arguments;
    va_start(arguments, info);
    void *answer = va_arg(arguments, void *);
    va_end(arguments);
    return MORVANE_CURL(curl_easy_getinfo)(curl, info, answer);
}

} // extern "C"
