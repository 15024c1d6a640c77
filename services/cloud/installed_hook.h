#pragma once
// One process-wide slot for an interface that a later layer implements (the
// script host, the shell). Nothing is installed until that layer installs
// its object; callers treat a missing object as "not there yet".

#include <atomic>

namespace services {

template <class Interface>
class InstalledHook {
public:
    static Interface *get() { return slot().load(); }
    static void install(Interface *object) { slot().store(object); }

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

} // namespace services
