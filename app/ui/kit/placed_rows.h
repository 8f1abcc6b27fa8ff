#pragma once

#include "ui/kit/lazy_column_model.h"

namespace vp {

// The rows of a lazy column that lists what a sheet or dialog was given once, each keyed by its
// place: the list never changes while it is shown.
class PlacedRows : public LazyColumnModel
{
  public:
    PlacedRows(int count, QObject *parent) : LazyColumnModel(parent), m_count(count) {}

    int count() const override { return m_count; }
    QString key(int row) const override { return QString::number(row); }

  private:
    const int m_count;
};

} // namespace vp
