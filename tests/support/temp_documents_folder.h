#pragma once

#include "platform/documents_folder.h"

#include <QTemporaryDir>

namespace vp::test {

// A documents folder of the test's own, removed with it.
class TempDocumentsFolder final : public DocumentsFolder
{
  public:
    QString path() const override { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

  private:
    QTemporaryDir m_dir;
};

} // namespace vp::test
