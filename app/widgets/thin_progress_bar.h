#pragma once

class QProgressBar;
class QWidget;

namespace vp {

// A thin bar running without a value while something is being looked for. Hidden, it keeps its
// room, so what is under it does not jump when it comes and goes.
QProgressBar *makeThinProgressBar(QWidget *parent, int height = 4);

} // namespace vp
