#pragma once

#include <string_view>

#include "ZVAPI/Vocabulary/Bytes.h"

/// A width × height PNG of one numbered choice whose drawing the instrument maker publishes
/// and we do not have (a tone structure, a velocity curve, an operator wave): a frame and,
/// large and side by side in the middle, the word the instrument shows for the choice (none
/// when empty) and its number.
zv::Bytes numberedChoicePicture(std::string_view word, int number, int width, int height);
