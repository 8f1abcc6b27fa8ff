#pragma once

namespace vp {

class OverlayDialog;

// Takes an open dialog out of sight while a screen it hands the user to is in front of the
// window: meanwhile it neither holds the focus nor counts as open, but its wait goes on. Its
// open() brings it back in front; nothing happens to a closed dialog.
void stepAside(OverlayDialog &dialog);

} // namespace vp
