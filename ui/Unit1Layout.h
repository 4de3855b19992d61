#pragma once

#include "Layout.h"

// The stored layout of TForm1.
extern const platform::layout::Form Unit1Layout;
// The places of the same window laid out for a touch screen less than
// TForm::kTouchWidth pixels across.
extern const platform::layout::Places Unit1TouchLayout;
