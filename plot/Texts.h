#pragma once
// The plot control's own texts (all of them plain ASCII).

inline constexpr const char* kColorAccessError = "TCustomGraphic Color Access Error";
// Ends every grid label and marks a shortened title or label.
inline constexpr const char* kShortSuffix = "..";
// Longest y label before it is shortened, in characters.
inline constexpr int kYLabelLength = 7;
// Longest read-out, in characters.
inline constexpr int kReadoutLength = 255;
