#pragma once
// One process-wide slot for a replaceable service: the settings, the clock,
// the dialog service, the HTTP transport, and the interfaces that a later
// layer implements (the script host, the shell). The accessor of each service
// decides what a missing object means (a built-in default, or "not there
// yet"); tests and tools put their own object in place for a scope.

#include <atomic>

namespace platform {

template <class Interface>
class InstalledHook {
public:
    static Interface *get() { return slot().load(); }
    static void install(Interface *object) { slot().store(object); }
    // The installed object, else one Default made on first use (the built-in
    // service).
    template <class Default>
    static Interface &getOr()
    {
        if (Interface *installed = get())
            return *installed;
        static Default fallback;
        return fallback;
    }

    // Installs an object for its own lifetime and puts the previous one back.
    class Scoped {
    public:
        explicit Scoped(Interface &object) : previous_(slot().exchange(&object)) {}
        ~Scoped() { slot().store(previous_); }
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;

    private:
        Interface *previous_;
    };

private:
    static std::atomic<Interface *> &slot()
    {
        static std::atomic<Interface *> installed{nullptr};
        return installed;
    }
};

} // namespace platform
