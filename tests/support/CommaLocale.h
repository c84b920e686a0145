#pragma once

// Switches the C library's numeric locale to one whose decimal separator is a
// comma (ru_RU.UTF-8 from `make deps`, or another comma locale found on the
// machine) for the lifetime of the object. Number text must not change.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when the machine has no comma locale at all; tests then fail loudly.
    bool Active() const { return active_; }

private:
    bool active_ = false;
    char saved_[64] = {};
};
