#pragma once
// The report writer's own texts, in code page 1251.

#include <string>

// The picture handed to the encoder has no pixels or a buffer of the wrong size.
std::string BadPictureText();
