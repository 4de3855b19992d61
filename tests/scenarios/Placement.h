#pragma once

// What a laid-out window shows, read through the driver: each control whole
// inside its parent's client area (a frame's below the frame's caption) and
// apart from its siblings, and each text whole inside the room its control
// has for it. The same check for the calculator window at every density and
// on the phones, and for the tests' own small windows.

#include "Driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
inline std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << "{" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << "}";
}
} // namespace platform

namespace scenarios {

inline bool Inside(const TRect& inner, const TRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top &&
           inner.Left + inner.Width <= outer.Left + outer.Width &&
           inner.Top + inner.Height <= outer.Top + outer.Height;
}

inline bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

// A control by its name, or a button by its caption.
inline std::string What(const TControl& control) {
    return control.Name().empty() ? control.Caption() : control.Name();
}

// The children of `parent`, which stand in `area`, and theirs in turn.
inline void ExpectLaidOut(Driver& driver, const TWinControl& parent, const TRect& area) {
    std::vector<std::pair<const TControl*, TRect>> placed;
    for (const TControl* control : parent.Controls()) {
        SCOPED_TRACE(What(*control));
        const TRect place = driver.PlaceOf(*control);
        EXPECT_TRUE(Inside(place, area)) << place << " in " << area;
        for (const auto& [sibling, other] : placed) {
            EXPECT_FALSE(Overlap(place, other)) << place << " and " << What(*sibling) << other;
        }
        placed.emplace_back(control, place);
        const Driver::TextPlace text = driver.TextOf(*control);
        if (!control->Caption().empty()) {
            EXPECT_TRUE(text.Text.Width > 0 && text.Text.Height > 0) << "no text: " << text.Text;
            EXPECT_TRUE(Inside(text.Room, place)) << text.Room << " in " << place;
            EXPECT_TRUE(Inside(text.Text, text.Room)) << text.Text << " in " << text.Room;
        }
        if (const auto* container = dynamic_cast<const TWinControl*>(control)) {
            TRect inner = place;
            if (dynamic_cast<const TGroupBox*>(control) != nullptr) {
                const int caption = text.Text.Top + text.Text.Height - place.Top;
                inner = {place.Left, place.Top + caption, place.Width, place.Height - caption};
            }
            ExpectLaidOut(driver, *container, inner);
        }
    }
}

inline void ExpectLaidOut(Driver& driver, const TForm& form) {
    const TSize client = driver.ClientSize(form);
    ExpectLaidOut(driver, form, {0, 0, client.Width, client.Height});
}

} // namespace scenarios
