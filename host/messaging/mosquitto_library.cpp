// The MQTT client library's functions that the MQTT channel calls, as calls
// into the library opened on first use (platform/lazy_library.h): only
// projects that talk to a broker need it.

#include "platform/lazy_library.h"

#include <mosquitto.h>

// Gives the MQTT channel the libmosquitto functions it calls, each defined here under the
// library's own name and signature so that callers compile against mosquitto.h unchanged. Every
// body passes its arguments straight through to the function fetched from the library on first
// use, so the library is loaded only by a project that reaches one of these calls. The address of
// the same-named definition gives the call its signature, and the stringized name is the symbol
// fetched from MORVANE_MOSQUITTO_LIBRARY.
#define MORVANE_MOSQUITTO(function) platform::lazyFunction<&(function)>(MORVANE_MOSQUITTO_LIBRARY, #function)

extern "C" {

// MosquittoSession reaches this through std::call_once, so it runs once per process however many
// sessions are made.
int mosquitto_lib_init(void) { return MORVANE_MOSQUITTO(mosquitto_lib_init)(); }

// The session passes itself as obj, and the library hands that pointer back to every callback set
// below.
mosquitto *mosquitto_new(const char *id, bool clean_session, void *obj)
{
    return MORVANE_MOSQUITTO(mosquitto_new)(id, clean_session, obj);
}

void mosquitto_destroy(mosquitto *mosq) { MORVANE_MOSQUITTO(mosquitto_destroy)(mosq); }

// The callback pointers pass through unchanged and are later invoked from inside library calls
// such as mosquitto_loop_read.
void mosquitto_connect_callback_set(mosquitto *mosq, void (*on_connect)(mosquitto *, void *, int))
{
    MORVANE_MOSQUITTO(mosquitto_connect_callback_set)(mosq, on_connect);
}

void mosquitto_disconnect_callback_set(mosquitto *mosq, void (*on_disconnect)(mosquitto *, void *, int))
{
    MORVANE_MOSQUITTO(mosquitto_disconnect_callback_set)(mosq, on_disconnect);
}

void mosquitto_message_callback_set(mosquitto *mosq,
                                    void (*on_message)(mosquitto *, void *, const mosquitto_message *))
{
    MORVANE_MOSQUITTO(mosquitto_message_callback_set)(mosq, on_message);
}

int mosquitto_username_pw_set(mosquitto *mosq, const char *username, const char *password)
{
    return MORVANE_MOSQUITTO(mosquitto_username_pw_set)(mosq, username, password);
}

// MosquittoSession passes null for the certificate, key and password callback, so no client
// certificate is used.
int mosquitto_tls_set(mosquitto *mosq, const char *cafile, const char *capath, const char *certfile,
                      const char *keyfile, int (*pw_callback)(char *buf, int size, int rwflag, void *userdata))
{
    return MORVANE_MOSQUITTO(mosquitto_tls_set)(mosq, cafile, capath, certfile, keyfile, pw_callback);
}

// Returns once the connect has started, without waiting for the broker's answer, which arrives
// later through the connect callback.
int mosquitto_connect_async(mosquitto *mosq, const char *host, int port, int keepalive)
{
    return MORVANE_MOSQUITTO(mosquitto_connect_async)(mosq, host, port, keepalive);
}

int mosquitto_disconnect(mosquitto *mosq) { return MORVANE_MOSQUITTO(mosquitto_disconnect)(mosq); }

// A negative result means there is no socket, and MosquittoSession then closes instead of creating
// notifiers.
int mosquitto_socket(mosquitto *mosq) { return MORVANE_MOSQUITTO(mosquitto_socket)(mosq); }

// MosquittoSession passes a max_packets of 1 and loops itself, checking errno to find out when the
// socket is empty.
int mosquitto_loop_read(mosquitto *mosq, int max_packets)
{
    return MORVANE_MOSQUITTO(mosquitto_loop_read)(mosq, max_packets);
}

int mosquitto_loop_write(mosquitto *mosq, int max_packets)
{
    return MORVANE_MOSQUITTO(mosquitto_loop_write)(mosq, max_packets);
}

int mosquitto_loop_misc(mosquitto *mosq) { return MORVANE_MOSQUITTO(mosquitto_loop_misc)(mosq); }

// Decides whether the session keeps its write notifier enabled once the TCP connection exists.
bool mosquitto_want_write(mosquitto *mosq) { return MORVANE_MOSQUITTO(mosquitto_want_write)(mosq); }

int mosquitto_publish(mosquitto *mosq, int *mid, const char *topic, int payloadlen, const void *payload, int qos,
                      bool retain)
{
    return MORVANE_MOSQUITTO(mosquitto_publish)(mosq, mid, topic, payloadlen, payload, qos, retain);
}

int mosquitto_subscribe(mosquitto *mosq, int *mid, const char *sub, int qos)
{
    return MORVANE_MOSQUITTO(mosquitto_subscribe)(mosq, mid, sub, qos);
}

// Needs no client handle, which lets MosquittoSession::topicMatches be static.
int mosquitto_topic_matches_sub(const char *sub, const char *topic, bool *result)
{
    return MORVANE_MOSQUITTO(mosquitto_topic_matches_sub)(sub, topic, result);
}

// Turns a broker's refusal code into the words sent with failed().
const char *mosquitto_connack_string(int connack_code)
{
    return MORVANE_MOSQUITTO(mosquitto_connack_string)(connack_code);
}

// Gives reasonOf its text for every code except MOSQ_ERR_ERRNO.
const char *mosquitto_strerror(int mosq_errno) { return MORVANE_MOSQUITTO(mosquitto_strerror)(mosq_errno); }

} // extern "C"
