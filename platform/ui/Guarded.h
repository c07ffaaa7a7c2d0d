#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

// Shows the exception being handled in the standard error box. Call only inside a catch block.
void ShowCurrentException();

// Runs a handler; any exception is shown in the standard error box and the program goes on.
// Returns false when the handler raised.
bool RunGuarded(const std::function<void()>& handler);

// Wraps a handler so that no exception leaves it: what it raises goes to the error box. The
// wrapper takes whatever arguments a signal passes and hands them on when the handler wants them.
template <class F>
auto Guard(F handler)
{
    return [handler = std::move(handler)](auto&&... args) mutable {
        try {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            ShowCurrentException();
        }
    };
}

// The one way handlers are connected: a guarded connect.
template <class Sender, class Signal, class F>
QMetaObject::Connection Guarded(Sender* sender, Signal signal, const QObject* context, F handler)
{
    return QObject::connect(sender, signal, context, Guard(std::move(handler)));
}

template <class Sender, class Signal, class F>
QMetaObject::Connection Guarded(Sender* sender, Signal signal, F handler)
{
    return Guarded(sender, signal, sender, std::move(handler));
}

// Calls an event if it is set, guarded.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args)
{
    if (!event)
        return;
    try {
        event(std::forward<Args>(args)...);
    } catch (...) {
        ShowCurrentException();
    }
}
