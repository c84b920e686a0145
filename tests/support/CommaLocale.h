#pragma once

// Switches the C library's numeric locale to one whose decimal separator is a
// comma (ru_RU.UTF-8 from `make deps`, or another comma locale found on the
// machine) for the lifetime of the object. Number text must not change.
class TCommaLocale {
public:
    TCommaLocale();
    ~TCommaLocale();
    TCommaLocale(const TCommaLocale&) = delete;
    TCommaLocale& operator=(const TCommaLocale&) = delete;

    // False when the machine has no comma locale at all; tests then fail loudly.
    bool Active() const { return FActive; }

private:
    bool FActive = false;
    char FSaved[64] = {};
};
