#pragma once

#include "Layout.h"

// The stored layout of TForm1.
extern const platform::layout::Form Unit1Layout;
