#pragma once

#include "Layout.h"

// The stored layout of TForm1.
extern const platform::layout::Form Unit1Layout;
// The same window laid out for a touch screen less than 480 pixels across.
extern const platform::layout::Form Unit1TouchLayout;
