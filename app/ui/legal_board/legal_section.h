#pragma once

class QLabel;
class QString;
class QWidget;

namespace vp {

// The heading of a group of fields on the legal board editor's layout and settings pages: bold,
// 15 px, in the accent colour, with 18 px of space above it and 8 under it.
QLabel *makeLegalSection(const QString &text, QWidget *parent);

} // namespace vp
