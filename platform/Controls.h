#pragma once

// The controls a window is built of. Each keeps its settings itself, decides
// its own behaviour (where its parts stand, what the keys do, when it raises
// an event) and hands the result to a peer: the backend's native widget.
// One file per kind of control; this one brings them all.

#include "ButtonControl.h"
#include "Control.h"
#include "GroupBox.h"
#include "Label.h"
#include "LabeledEdit.h"
#include "RadioGroup.h"
