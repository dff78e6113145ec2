#pragma once

// Waiting for what another process brings about: the condition is looked at again and again,
// up to a limit that guards against a hang and measures nothing.

#include <chrono>
#include <functional>
#include <thread>

inline constexpr std::chrono::seconds TimeLimit{20};

inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + TimeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
