#pragma once

#include "ui/kit/overlay_dialog.h"

class QLabel;
class QVBoxLayout;

namespace vp {

// The desktop form of a modal bottom sheet: a panel with a drag handle, anchored at the bottom of
// the window over a dimmed cover (at most 640 pixels wide unless its content asks for more, as
// tall as its content needs, never more than nine tenths of the window; the content scrolls
// beyond). A click on the cover or Escape dismisses it. Callers fill contentLayout(), put their
// action buttons in footerLayout() (always in view) and close it with accept() when a choice is
// made; they `co_await run()` and return the choice as a std::optional.
class BottomSheet : public OverlayDialog
{
    Q_OBJECT

  public:
    explicit BottomSheet(QWidget *context);

    QVBoxLayout *contentLayout() const { return bodyLayout(); }

    // Adds the sheet's title line (bold, 16 pixels) to the content.
    QLabel *addTitle(const QString &text);

    static constexpr int kMaxWidth = 640;
};

} // namespace vp
